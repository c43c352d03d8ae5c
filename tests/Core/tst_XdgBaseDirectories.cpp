// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/XdgBaseDirectories.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

// Checks how XdgBaseDirectories::dataDirs turns the value of XDG_DATA_DIRS into a list of folders,
// one data row for each value, where an optional without a value means the variable is unset.
class XdgBaseDirectoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dataDirs_data() {
        QTest::addColumn<std::optional<QByteArray>>("value");
        QTest::addColumn<QStringList>("expected");
        const QStringList fallback = {QStringLiteral("/usr/local/share"),
                                      QStringLiteral("/usr/share")};
        QTest::newRow("unset") << std::optional<QByteArray>() << fallback;
        QTest::newRow("empty") << std::optional<QByteArray>("") << fallback;
        QTest::newRow("in order, cleaned")
            << std::optional<QByteArray>("/opt/share/:/usr//share")
            << QStringList{QStringLiteral("/opt/share"), QStringLiteral("/usr/share")};
        QTest::newRow("relative and empty entries ignored")
            << std::optional<QByteArray>("share::/usr/share:./x")
            << QStringList{QStringLiteral("/usr/share")};
        // "/a/" equals "/a" only once cleaned, so repeats are judged after cleaning, and the first
        // place in the order wins.
        QTest::newRow("repeats kept once")
            << std::optional<QByteArray>("/a:/b:/a/")
            << QStringList{QStringLiteral("/a"), QStringLiteral("/b")};
        // The fallback is for an unset or empty value only: here both entries are dropped and the
        // list stays empty.
        QTest::newRow("only relative entries") << std::optional<QByteArray>("a:b") << QStringList();
    }

    void dataDirs() {
        QFETCH(std::optional<QByteArray>, value);
        QFETCH(QStringList, expected);
        // Must be a named object: a temporary would end before dataDirs reads the variable.
        const Orv::Testing::ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", value);
        QCOMPARE(Orv::XdgBaseDirectories::dataDirs(), expected);
    }
};

ORV_TEST_MAIN(XdgBaseDirectoriesTest)
#include "tst_XdgBaseDirectories.moc"
