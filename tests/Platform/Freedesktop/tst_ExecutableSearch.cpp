// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/ExecutableSearch.h"

using namespace Qt::StringLiterals;

// Builds a small tree of programs, data files, folders and a link for each data row, then searches
// a list of folders in it for one name and compares the path that comes back. The tree is made
// anew before each row and dropped after it, so rows cannot affect one another. Rows give paths
// below the root, which is known only at run time.
class ExecutableSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::TestEnvironment>();
        const QString root = m_environment->root();
        using Orv::Testing::writeProgram;
        writeProgram(root, u"first/tool"_s);
        writeProgram(root, u"second/tool"_s);
        writeProgram(root, u"second/other"_s);
        writeProgram(root, u"second/shadowed"_s);
        writeProgram(root, u"second/dir/inside"_s);
        writeProgram(root, u"second/\u00e9diteur"_s);
        // The same name is a program in the later folder, so a search that stopped at the first
        // file of that name would miss it.
        Orv::Testing::writeTextFile(root, u"first/shadowed"_s, "not a program");
        QVERIFY(QDir(root).mkpath(u"first/dir"_s));
        QVERIFY(QFile::link(root + u"/second/other"_s, root + u"/first/linked"_s));
    }

    void cleanup() { m_environment.reset(); }

    void find_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("expected"); // below the test root; "": none
        QTest::newRow("first folder wins") << u"tool"_s << u"first/tool"_s;
        QTest::newRow("later folder") << u"other"_s << u"second/other"_s;
        QTest::newRow("a data file does not end the search")
            << u"shadowed"_s << u"second/shadowed"_s;
        QTest::newRow("a folder is no program") << u"dir"_s << u""_s;
        QTest::newRow("link to a program") << u"linked"_s << u"first/linked"_s;
        QTest::newRow("a name beyond ASCII") << u"\u00e9diteur"_s << u"second/\u00e9diteur"_s;
        QTest::newRow("missing") << u"nothing"_s << u""_s;
        // The file exists as second/dir/inside, so joining the name to each folder would wrongly
        // find it.
        QTest::newRow("relative with a slash") << u"dir/inside"_s << u""_s;
        QTest::newRow("absolute") << u"ROOT/second/other"_s << u"second/other"_s;
        QTest::newRow("absolute, not executable") << u"ROOT/first/shadowed"_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s;
    }

    void find() {
        QFETCH(QString, program);
        QFETCH(QString, expected);
        const QString root = m_environment->root();
        // Relative PATH entries are never searched.
        Orv::ExecutableSearch search(
            {u"second"_s, root + u"/first"_s, root + u"/missing"_s, root + u"/second/"_s});
        // replace() changes program itself, so the second lookup below asks for the same expanded
        // path.
        const std::optional<QString> found = search.find(program.replace(u"ROOT"_s, root));
        // The comparison is exact: the folder given with a trailing slash must still yield a
        // single slash.
        QCOMPARE(found, expected.isEmpty() ? std::optional<QString>()
                                           : std::optional(root + u'/' + expected));
        QCOMPARE(search.find(program), found); // the kept answer
    }

private:
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
};

ORV_TEST_MAIN(ExecutableSearchTest)
#include "tst_ExecutableSearch.moc"
