// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Files/LastUsedDate.h"
#include "DesktopFiles.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>

namespace {

// The quarter second is there on purpose: an answer cut to whole seconds would be 8:30:15.000 and
// fail the comparison.
const QDateTime accessed(QDate(2026, 3, 2), QTime(8, 30, 15, 250), Qt::UTC);
const QDateTime modified(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

} // namespace

class LastUsedDateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each data row, so a row starts with an empty root. In a shared one,
    // `mkdir` and the links would fail from the second row on, as their names would be taken.
    void init() { m_environment = std::make_unique<Orv::Testing::TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    // The access time wins even when the file was modified later.
    void lastUsedDate_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::newRow("file") << QStringLiteral("tool") << std::optional(accessed);
        QTest::newRow("folder") << QStringLiteral("folder") << std::optional(accessed);
        // The link is followed: the answer is the access time of the file it points to.
        QTest::newRow("link to the file") << QStringLiteral("link") << std::optional(accessed);
        QTest::newRow("missing") << QStringLiteral("missing") << std::optional<QDateTime>();
        QTest::newRow("dangling link") << QStringLiteral("dangling") << std::optional<QDateTime>();
        QTest::newRow("empty path") << QString() << std::optional<QDateTime>();
    }

    void lastUsedDate() {
        QFETCH(QString, name);
        QFETCH(std::optional<QDateTime>, expected);
        const QDir root(m_environment->root());
        QFile tool(root.filePath(QStringLiteral("tool")));
        QVERIFY(tool.open(QIODevice::WriteOnly));
        tool.close();
        QVERIFY(root.mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(tool.fileName(), root.filePath(QStringLiteral("link"))));
        // Nothing named `gone` is created, so this link has no target and its row expects no date.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("gone")),
                            root.filePath(QStringLiteral("dangling"))));
        // The file and the folder get fixed times, while the link keeps those of its creation. An
        // answer taken from the link itself would therefore be today's date and not `accessed`.
        QVERIFY(Orv::Testing::setFileTimes(tool.fileName(), accessed, modified));
        QVERIFY(Orv::Testing::setFileTimes(root.filePath(QStringLiteral("folder")), accessed,
                                           modified));

        // An empty name must reach the function as an empty path. `filePath` would turn it into
        // the root folder, which exists and has an access time of its own.
        const QString path = name.isEmpty() ? QString() : root.filePath(name);
        QCOMPARE(Orv::lastUsedDate(path), expected);
    }

private:
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
};

ORV_TEST_MAIN(LastUsedDateTest)
#include "tst_LastUsedDate.moc"
