// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/EdidIdentity.h"

using namespace Orv;

namespace {

// A 128-byte EDID block with the given identity; the rest is filler that a
// real monitor would fill with its timings.
QByteArray edid(quint16 manufacturer, quint16 product, quint32 serial,
                const QByteArray& serialText = {}, char filler = 0x11) {
    QByteArray block(128, filler);
    const char header[] = {0,          char(0xFF), char(0xFF), char(0xFF),
                           char(0xFF), char(0xFF), char(0xFF), 0};
    block.replace(0, 8, QByteArray(header, 8));
    block[8] = char(manufacturer >> 8);
    block[9] = char(manufacturer & 0xFF);
    block[10] = char(product & 0xFF);
    block[11] = char(product >> 8);
    for (int i = 0; i < 4; ++i)
        block[12 + i] = char((serial >> (8 * i)) & 0xFF);
    // Descriptor 2 holds the serial text when there is one, else a name.
    QByteArray descriptor(18, ' ');
    descriptor[0] = descriptor[1] = descriptor[2] = descriptor[4] = 0;
    descriptor[3] = char(serialText.isEmpty() ? 0xFC : 0xFF);
    descriptor.replace(5, qMin<qsizetype>(serialText.size(), 13), serialText.left(13));
    block.replace(72, 18, descriptor);
    return block;
}

} // namespace

class EdidIdentityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The number must never change between runs or builds: it names the
    // remembered panel positions in the settings file. FNV-1a of bytes 8 to
    // 15 and the 13 bytes of the serial text.
    void theNumberIsFixed() {
        QCOMPARE(EdidIdentity::displayNumber(edid(0x4C2D, 0x0E5A, 0x30325A48, "H4ZR200123")),
                 std::optional<quint32>(2011099556u));
    }

    void identityDecides_data() {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("same");
        const QByteArray base = edid(0x4C2D, 0x0E5A, 7, "SN-1");
        QTest::newRow("other timings and checksum")
            << base << edid(0x4C2D, 0x0E5A, 7, "SN-1", 0x22) << true;
        QTest::newRow("a longer block (extensions)")
            << base << base + QByteArray(128, 0x33) << true;
        QTest::newRow("other serial number") << base << edid(0x4C2D, 0x0E5A, 8, "SN-1") << false;
        QTest::newRow("other serial text") << base << edid(0x4C2D, 0x0E5A, 7, "SN-2") << false;
        QTest::newRow("other model") << base << edid(0x4C2D, 0x0E5B, 7, "SN-1") << false;
        QTest::newRow("other maker") << base << edid(0x10AC, 0x0E5A, 7, "SN-1") << false;
        QTest::newRow("no serial at all: one number per model")
            << edid(0x10AC, 0x4000, 0) << edid(0x10AC, 0x4000, 0, {}, 0x44) << true;
    }
    void identityDecides() {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, same);
        const auto first = EdidIdentity::displayNumber(a);
        const auto second = EdidIdentity::displayNumber(b);
        QVERIFY(first && second);
        QCOMPARE(*first == *second, same);
    }

    void notAnEdidBlock_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("short") << edid(1, 2, 3).left(127);
        QByteArray badHeader = edid(1, 2, 3);
        badHeader[1] = 0;
        QTest::newRow("bad header") << badHeader;
    }
    void notAnEdidBlock() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(EdidIdentity::displayNumber(bytes), std::nullopt);
    }
};

ORV_TEST_MAIN(EdidIdentityTest)
#include "tst_EdidIdentity.moc"
