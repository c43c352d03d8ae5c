// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/JsonFileStore.h"

#include <QSignalBlocker>

namespace Orv {

/// A `JsonFileStore` holding one plain value of type `Value`, read from its
/// file by `Codec::decode` at creation and written by `Codec::encode`.
///
/// A store with a pending write that is destroyed queues that write first, so
/// its last change is not lost. Main thread only; `Codec::encode` also runs
/// on the writer thread.
template <typename Value>
class JsonValueStore : public JsonFileStore {
public:
    /// How the value maps to the file. Plain functions: `encode` runs on the
    /// writer thread with its own copy of the value.
    struct Codec {
        /// The value a file holds; nullopt rejects the whole file.
        std::optional<Value> (*decode)(const QJsonValue& json);
        /// The file's contents for a value.
        QJsonValue (*encode)(const Value& value);
        /// When set, used instead of `encode`: the file's bytes written
        /// directly, for values too large to build as a `QJsonValue` first.
        std::optional<QByteArray> (*write)(const Value& value, Json::Format format) = nullptr;
        /// When set, tried before `decode` on the file's bytes: the value read
        /// straight from the form `write` gives, without parsing to a
        /// `QJsonValue`. Nullopt sends the bytes through the parser and
        /// `decode`, so it must answer a value only where `decode` would give
        /// the same one.
        std::optional<Value> (*read)(const QByteArray& bytes) = nullptr;
    };

    ~JsonValueStore() override {
        // Observers may reach for the derived store, which is already gone.
        const QSignalBlocker blocker(this);
        flushPendingWrite();
    }

protected:
    /// Picks the file as `JsonFileStore` does and reads it: the decoded value,
    /// or `initial` when the file is missing, unreadable or undecodable.
    JsonValueStore(QStringView defaultFileName, const QString& filePath, Json::Format format,
                   Codec codec, Value initial, QObject* parent)
        : JsonFileStore(defaultFileName, filePath, format, parent)
        , m_codec(codec)
        , m_value(std::move(initial)) {
        const std::optional<QByteArray> bytes = readFileBytes();
        if (!bytes)
            return;
        if (m_codec.read) {
            if (std::optional<Value> read = m_codec.read(*bytes)) {
                m_value = std::move(*read);
                return;
            }
        }
        if (const std::optional<QJsonValue> json = parseFileBytes(*bytes)) {
            if (std::optional<Value> decoded = m_codec.decode(*json))
                m_value = std::move(*decoded);
            else
                markUnreadable();
        }
    }

    /// The current value.
    const Value& value() const { return m_value; }

    /// Replaces the value; returns false, changing nothing, when it is equal
    /// to the current one. Does not save.
    bool setValue(Value value) {
        if (value == m_value)
            return false;
        m_value = std::move(value);
        return true;
    }

    /// The value and the codec's `write` or `encode`; a store that can
    /// write its file faster than from the whole value gives its own.
    Snapshot snapshot() const override {
        return [value = m_value, codec = m_codec](Json::Format format) {
            return codec.write ? codec.write(value, format)
                               : Json::encode(codec.encode(value), format);
        };
    }

private:
    Codec m_codec;
    Value m_value;
};

} // namespace Orv
