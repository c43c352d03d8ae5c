// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The round trip every store codec must survive, for libFuzzer targets: a
// file's bytes that decode to a value must encode to bytes that decode to the
// same value, and encoding that value again must give the same bytes. So a
// value the user has is never changed, or rejected at the next start, by
// being saved.

#include "Core/Storage/Json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace OrvFuzz {

inline void require(bool condition) {
    if (!condition)
        __builtin_trap();
}

template <typename Value>
std::optional<Value> decodeBytes(const QByteArray& bytes,
                                 std::optional<Value> (*decode)(const QJsonValue&)) {
    const std::optional<QJsonValue> json = Orv::Json::parse(bytes);
    if (!json)
        return std::nullopt;
    return decode(*json);
}

// `write` gives the file's bytes for a value, as the store writes them.
template <typename Value, typename Write>
void checkRoundTrip(const std::uint8_t* data, std::size_t size,
                    std::optional<Value> (*decode)(const QJsonValue&), Write write) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Value> value = decodeBytes(input, decode);
    if (!value)
        return;
    const std::optional<QByteArray> written = write(*value);
    require(written.has_value());
    const std::optional<Value> reread = decodeBytes(*written, decode);
    require(reread.has_value());
    require(*reread == *value);
    const std::optional<QByteArray> rewritten = write(*reread);
    require(rewritten.has_value());
    require(*rewritten == *written);
}

} // namespace OrvFuzz
