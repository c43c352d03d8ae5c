// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/ResultIcon.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using Orv::ResultIcon;
using Orv::TileTint;

// Covers the tint names and the value semantics of ResultIcon: when two icons are equal, that
// equal icons hash alike, and that a set therefore keeps one of each. The metatype declaration
// lets the equality table carry icons as test columns.
Q_DECLARE_METATYPE(ResultIcon)

class ResultIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tileTint_namesInOrder() {
        const QStringList names = {u"blue"_s,  u"red"_s,    u"orange"_s, u"yellow"_s,
                                   u"green"_s, u"purple"_s, u"indigo"_s, u"pink"_s,
                                   u"teal"_s,  u"cyan"_s,   u"mint"_s,   u"gray"_s};
        // The index is cast straight to TileTint, so the enumerators must count from 0 in the
        // order of this list. Each name is checked in both directions.
        for (int index = 0; index < names.size(); ++index) {
            const auto tint = static_cast<TileTint>(index);
            QCOMPARE(Orv::tileTintName(tint), names.at(index));
            QCOMPARE(Orv::tileTintFromName(names.at(index)), std::optional(tint));
        }
    }

    // The lookup is exact: another spelling, another case or a trailing space gives no tint rather
    // than a near match.
    void tileTint_unknownNames_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("british spelling") << u"grey"_s;
        QTest::newRow("capitalised") << u"Gray"_s;
        QTest::newRow("padded") << u"gray "_s;
        QTest::newRow("empty") << QString();
    }

    void tileTint_unknownNames() {
        QFETCH(QString, name);
        QVERIFY(!Orv::tileTintFromName(name));
    }

    void equality_data() {
        QTest::addColumn<ResultIcon>("a");
        QTest::addColumn<ResultIcon>("b");
        QTest::addColumn<bool>("equal");
        const auto tile = ResultIcon::tile(u"bolt"_s, TileTint::Mint);
        QTest::newRow("same tile") << tile << ResultIcon::tile(u"bolt"_s, TileTint::Mint) << true;
        QTest::newRow("tile tints differ")
            << tile << ResultIcon::tile(u"bolt"_s, TileTint::Teal) << false;
        QTest::newRow("tile symbols differ")
            << tile << ResultIcon::tile(u"bolt.fill"_s, TileTint::Mint) << false;
        QTest::newRow("kinds differ, same name")
            << ResultIcon::systemSymbol(u"folder"_s) << ResultIcon::asset(u"folder"_s) << false;
        QTest::newRow("symbol is not a tile")
            << ResultIcon::systemSymbol(u"bolt"_s) << ResultIcon::tile(u"bolt"_s, TileTint::Blue)
            << false;
        // A local path with a space and its percent-encoded URL name one file, so the two icons
        // must compare equal.
        QTest::newRow("same file") << ResultIcon::file(QUrl::fromLocalFile(u"/tmp/a b.txt"_s))
                                   << ResultIcon::file(QUrl(u"file:///tmp/a%20b.txt"_s)) << true;
        QTest::newRow("files differ")
            << ResultIcon::file(QUrl::fromLocalFile(u"/tmp/a"_s))
            << ResultIcon::file(QUrl::fromLocalFile(u"/tmp/b"_s)) << false;
        QTest::newRow("same application")
            << ResultIcon::bundleIdentifier(u"org.gnome.Nautilus"_s)
            << ResultIcon::bundleIdentifier(u"org.gnome.Nautilus"_s) << true;
        QTest::newRow("empty") << ResultIcon::empty() << ResultIcon() << true;
    }

    void equality() {
        QFETCH(ResultIcon, a);
        QFETCH(ResultIcon, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Hashes are compared under one seed, and for equal icons only: unequal ones are allowed
        // to collide.
        if (equal)
            QCOMPARE(qHash(a, 7), qHash(b, 7));
    }

    void icons_keyAHash() {
        QSet<ResultIcon> icons = {ResultIcon::tile(u"bolt"_s, TileTint::Mint),
                                  ResultIcon::tile(u"bolt"_s, TileTint::Gray),
                                  ResultIcon::tile(u"bolt"_s, TileTint::Mint), ResultIcon()};
        // Four icons go in. The second Mint bolt equals the first, which leaves Mint, Gray and the
        // default icon.
        QCOMPARE(icons.size(), 3);
    }
};

ORV_TEST_MAIN(ResultIconTest)
#include "tst_ResultIcon.moc"
