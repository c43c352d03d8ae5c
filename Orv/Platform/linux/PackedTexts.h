// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstring>
#include <optional>

namespace Orv {

/// `Count` optional texts side by side in one UTF-8 buffer, each told apart
/// from an empty one. A store keeps thousands of parsed items for minutes; a
/// string of its own per field would cost each field a heap block and its
/// header, and twice the bytes for the mostly ASCII text files hold. Made
/// once and never changed; any thread once made.
template <int Count>
class PackedTexts {
    static_assert(Count > 0 && Count <= 32);

public:
    /// Each text as UTF-8, none where a field is absent.
    using Texts = std::array<std::optional<QByteArrayView>, Count>;

    PackedTexts() = default;

    explicit PackedTexts(const Texts& texts) {
        qsizetype total = 0;
        for (const std::optional<QByteArrayView>& text : texts)
            total += text ? text->size() : 0;
        // Sized exactly: appending would leave room to grow that nobody uses.
        if (total > 0)
            m_text = QByteArray(total, Qt::Uninitialized);
        qsizetype end = 0;
        for (int field = 0; field < Count; ++field) {
            const std::optional<QByteArrayView>& text = texts[size_t(field)];
            if (text) {
                m_present |= bit(field);
                if (!text->isEmpty())
                    std::memcpy(m_text.data() + end, text->data(), size_t(text->size()));
                end += text->size();
            }
            m_ends[size_t(field)] = quint32(end);
        }
    }

    bool has(int field) const { return (m_present & bit(field)) != 0; }

    /// The UTF-8 text of `field`; empty when absent. Valid while this lives.
    QByteArrayView utf8(int field) const {
        const quint32 begin = field == 0 ? 0 : m_ends[size_t(field - 1)];
        return QByteArrayView(m_text).sliced(begin, m_ends[size_t(field)] - begin);
    }

    /// The text of `field`; empty when absent.
    QString string(int field) const { return QString::fromUtf8(utf8(field)); }

    /// The text of `field`, none when absent.
    std::optional<QString> text(int field) const {
        if (!has(field))
            return std::nullopt;
        return string(field);
    }

    friend bool operator==(const PackedTexts&, const PackedTexts&) = default;

private:
    static constexpr quint32 bit(int field) { return quint32(1) << field; }

    QByteArray m_text;
    /// Where each field's text ends in `m_text`; an absent field ends where
    /// the one before it does.
    std::array<quint32, Count> m_ends{};
    quint32 m_present = 0;
};

} // namespace Orv
