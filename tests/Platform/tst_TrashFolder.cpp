// SPDX-License-Identifier: GPL-3.0-or-later
// Emptying a trash folder for good, without ever following a symbolic link
// out of it.

#include "OrvTest.h"
#include "Platform/linux/TrashFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using Orv::TrashFolder;

namespace {

// Creates missing parent folders too, so a test can name a deep path directly. A failed check
// returns from this helper only: the test is marked failed, but its next lines still run.
void writeFile(const QString& path, const QByteArray& content = "content") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// The target comes first, and it need not exist, which is how the dangling link is made.
void link(const QString& target, const QString& path) {
    QVERIFY2(QFile::link(target, path), qPrintable(path));
}

// Everything below `path`, links listed and not followed, sorted.
QStringList tree(const QString& path) {
    QStringList entries;
    const QDir root(path);
    // Hidden and System matter here: without them a leftover dot file or dangling link would go
    // unlisted, and a trash that was not emptied would look empty.
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(root.relativeFilePath(it.next()));
    // The iterator promises no order, and the tests compare with fixed lists.
    entries.sort();
    return entries;
}

// A missing file reads as empty, so comparing with non-empty text also proves that the file is
// still there.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TrashFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and data row. The trash is only named here, not created; the outside
    // folder is the witness that nothing beyond the trash was touched.
    void init() {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        m_trash = m_root->filePath(u"Trash"_s);
        m_outside = m_root->filePath(u"outside"_s);
        writeFile(m_outside + u"/kept.txt"_s, "keep me");
        writeFile(m_outside + u"/folder/inner.txt"_s, "keep me too");
    }
    void cleanup() {
        // Open up what a test made read-only, so the folder can go.
        QDirIterator it(m_root->path(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            QFile::setPermissions(it.next(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        // Deletes the folder from disk, so it must come after the permissions are restored.
        m_root.reset();
    }

    void empty_deletesEverythingButFollowsNoLink() {
        const QString files = m_trash + u"/files"_s;
        const QString info = m_trash + u"/info"_s;
        writeFile(files + u"/report.pdf"_s);
        writeFile(info + u"/report.pdf.trashinfo"_s);
        writeFile(files + u"/.hidden"_s);
        writeFile(files + u"/project/src/main.c"_s);
        writeFile(files + u"/project/.git/HEAD"_s);
        // A folder the user made read-only: its file can only go once it is opened up.
        writeFile(files + u"/readonly/locked.txt"_s);
        // Set after the file is written, as nothing can be created in a folder without write
        // permission.
        QVERIFY(QFile::setPermissions(files + u"/readonly"_s,
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        link(m_outside + u"/kept.txt"_s, files + u"/link-to-file"_s);
        link(m_outside + u"/folder"_s, files + u"/link-to-folder"_s);
        link(m_outside + u"/folder"_s, files + u"/project/nested-link"_s);
        link(m_root->filePath(u"nowhere"_s), files + u"/dangling"_s);
        // The hidden file, the project and the other links have no info file, and must go all the
        // same.
        writeFile(info + u"/link-to-file.trashinfo"_s);

        TrashFolder(m_trash).empty();

        // The two folders themselves stay, emptied.
        QCOMPARE(tree(m_trash), (QStringList{u"files"_s, u"info"_s}));
        QCOMPARE(read(m_outside + u"/kept.txt"_s), "keep me");
        QCOMPARE(tree(m_outside), (QStringList{u"folder"_s, u"folder/inner.txt"_s, u"kept.txt"_s}));
    }

    void empty_leavesAFolderThatIsALinkAlone_data() {
        QTest::addColumn<QString>("linked");
        QTest::addColumn<QString>("real");
        QTest::newRow("files") << u"files"_s << u"info"_s;
        QTest::newRow("info") << u"info"_s << u"files"_s;
    }
    void empty_leavesAFolderThatIsALinkAlone() {
        QFETCH(QString, linked);
        QFETCH(QString, real);
        // Also creates the trash folder, which the link below needs as its parent.
        writeFile(m_trash + u'/' + real + u"/item"_s);
        link(m_outside, m_trash + u'/' + linked);

        TrashFolder(m_trash).empty();

        // In the "files" row, info/item is gone while "files" remains as the link itself; the
        // listing does not descend into it.
        QCOMPARE(tree(m_trash), (QStringList{u"files"_s, u"info"_s}));
        QCOMPARE(tree(m_outside), (QStringList{u"folder"_s, u"folder/inner.txt"_s, u"kept.txt"_s}));
    }

    void empty_withoutATrashDoesNothing() {
        TrashFolder(m_trash).empty();
        // Emptying must not create the folder as a side effect either.
        QVERIFY(!QFileInfo::exists(m_trash));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_trash;
    QString m_outside;
};

ORV_TEST_MAIN(TrashFolderTest)
#include "tst_TrashFolder.moc"
