// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/EdidIdentity.h"

namespace Orv::EdidIdentity {

namespace {

constexpr char header[] = "\x00\xFF\xFF\xFF\xFF\xFF\xFF\x00";
constexpr qsizetype blockSize = 128;
// Manufacturer (2 bytes), product code (2) and serial number (4).
constexpr qsizetype identityOffset = 8;
constexpr qsizetype identitySize = 8;
// Four 18-byte descriptors; a display serial text has tag 0xFF and its
// text in bytes 5 to 17.
constexpr qsizetype descriptorOffsets[] = {54, 72, 90, 108};
constexpr quint8 serialTextTag = 0xFF;

void mix(quint32& hash, const char* bytes, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        hash ^= quint8(bytes[i]);
        hash *= 16777619u;
    }
}

} // namespace

std::optional<quint32> displayNumber(const QByteArray& edid) {
    if (edid.size() < blockSize || !edid.startsWith(QByteArrayView(header, 8)))
        return std::nullopt;
    quint32 hash = 2166136261u;
    mix(hash, edid.constData() + identityOffset, identitySize);
    for (const qsizetype offset : descriptorOffsets) {
        const char* descriptor = edid.constData() + offset;
        if (descriptor[0] == 0 && descriptor[1] == 0 && descriptor[2] == 0 &&
            quint8(descriptor[3]) == serialTextTag)
            mix(hash, descriptor + 5, 13);
    }
    return hash;
}

} // namespace Orv::EdidIdentity
