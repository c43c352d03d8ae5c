// SPDX-License-Identifier: GPL-3.0-or-later
// The default application of a content type over fixture XDG folders: the
// mimeapps.list files in their order, added and removed associations, the
// entries that list the type, and what does not count as installed.

#include "OrvTest.h"
#include "Platform/Freedesktop/MimeAppsList.h"
#include "Platform/linux/XdgDefaultApplications.h"
#include "ScopedEnvironmentVariable.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Files = QMap<QString, QString>;

// Each row of lookUp lays out a small tree of files below a temporary folder and names the entry
// that has to be found, relative to that folder. init points the four XDG variables into the tree
// before every row, which is how the lists under "config" and "etc" are reached, while lookUp
// passes the two application folders to find itself, the user's before the system's. The
// asynchronous desktopFileFor gets no folders and depends on the variables alone. This helper
// supplies a valid entry to which a row adds keys; without them it lists no content type.
QString application(const QString& extra = {}) {
    return u"[Desktop Entry]\nType=Application\nName=App\nExec=app %u\n"_s + extra;
}

const QString calendarType = u"text/calendar"_s;

} // namespace

// The macro takes one argument, so the map needs the alias: the comma in its full type would split
// it in two. It also has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Files)

class XdgDefaultApplicationsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_root = std::make_unique<QTemporaryDir>();
        QVERIFY(m_root->isValid());
        // The folders are only named here, not created; a test makes the ones its files need, so
        // the others are missing during the lookup.
        const auto folder = [&](const char* name) -> QByteArray {
            return m_root->path().toUtf8() + '/' + name;
        };
        m_variables.clear();
        m_variables.push_back(
            std::make_unique<ScopedEnvironmentVariable>("XDG_CONFIG_HOME", folder("config")));
        m_variables.push_back(
            std::make_unique<ScopedEnvironmentVariable>("XDG_CONFIG_DIRS", folder("etc")));
        m_variables.push_back(
            std::make_unique<ScopedEnvironmentVariable>("XDG_DATA_HOME", folder("data")));
        m_variables.push_back(
            std::make_unique<ScopedEnvironmentVariable>("XDG_DATA_DIRS", folder("usr")));
    }
    void cleanup() {
        // The variables go first, so that they do not point into a folder already deleted.
        m_variables.clear();
        m_root.reset();
    }

    void lookUp_data() {
        QTest::addColumn<Files>("files");
        // An empty string stands for "no application found".
        QTest::addColumn<QString>("expected");
        const QString lister = application(u"MimeType=text/calendar;text/plain;\n"_s);
        // Of the three, cal.desktop alone lists text/calendar. The other two can be found just
        // through a mimeapps.list that names them, so each result tells which rule decided.
        const Files installed{{u"usr/applications/cal.desktop"_s, lister},
                              {u"usr/applications/org.example.Agenda.desktop"_s, application()},
                              {u"data/applications/mine.desktop"_s, application()}};
        // Works on a copy, so the files of one row do not leak into the next.
        const auto with = [&](Files more) {
            Files files = installed;
            files.insert(more);
            return files;
        };
        QTest::newRow("an entry that lists the type")
            << installed << u"usr/applications/cal.desktop"_s;
        QTest::newRow("the user's default")
            << with({{u"config/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=org.example.Agenda.desktop;\n"_s}})
            << u"usr/applications/org.example.Agenda.desktop"_s;
        // lookUp passes "GNOME" as the desktop, which selects gnome-mimeapps.list in lower case,
        // ahead of the plain list in the same folder.
        QTest::newRow("the desktop's own file first")
            << with({{u"config/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=org.example.Agenda.desktop\n"_s},
                     {u"config/gnome-mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=mine.desktop\n"_s}})
            << u"data/applications/mine.desktop"_s;
        // Each of the three lists names a different entry, so the result shows which one was read
        // first.
        QTest::newRow("the user's default before the system's")
            << with({{u"etc/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=org.example.Agenda.desktop\n"_s},
                     {u"usr/applications/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=cal.desktop\n"_s},
                     {u"config/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=mine.desktop\n"_s}})
            << u"data/applications/mine.desktop"_s;
        // The names in a value are tried in order: gone.desktop has no file, so the second one is
        // taken.
        QTest::newRow("a default not installed is passed by")
            << with({{u"config/mimeapps.list"_s,
                      u"[Default Applications]\ntext/calendar=gone.desktop;mine.desktop\n"_s}})
            << u"data/applications/mine.desktop"_s;
        // The added entry does not list the type itself, and still comes before cal.desktop, which
        // does.
        QTest::newRow("an added association")
            << with({{u"config/mimeapps.list"_s,
                      u"[Added Associations]\ntext/calendar=mine.desktop;\n"_s}})
            << u"data/applications/mine.desktop"_s;
        // cal.desktop is the one entry that lists the type, so removing it leaves nothing to fall
        // back on.
        QTest::newRow("a removed association")
            << with({{u"config/mimeapps.list"_s,
                      u"[Removed Associations]\ntext/calendar=cal.desktop;\n"_s}})
            << QString();
        // The list holds a key before any group, a line without "=", an empty key and a group of
        // another name. In the value that counts, "../x.desktop" leads to no installed entry and
        // is passed by in favour of mine.desktop.
        QTest::newRow("malformed lines and other groups")
            << with({{u"config/mimeapps.list"_s,
                      u"text/calendar=mine.desktop\n[Default Applications]\ngarbage\n"
                      "=mine.desktop\ntext/calendar=../x.desktop;mine.desktop\n"
                      "[Other]\ntext/calendar=org.example.Agenda.desktop\n"_s}})
            << u"data/applications/mine.desktop"_s;
        QTest::newRow("NoDisplay counts, Hidden does not")
            << Files{{u"usr/applications/hidden.desktop"_s,
                      application(u"Hidden=true\nMimeType=text/calendar\n"_s)},
                     {u"usr/applications/quiet.desktop"_s,
                      application(u"NoDisplay=true\nMimeType=text/calendar\n"_s)}}
            << u"usr/applications/quiet.desktop"_s;
        // Both files have the id cal.desktop. The user's one is hidden, and the lookup must not go
        // on to the system's, though that lists the type.
        QTest::newRow("the user's file of an id hides the system's")
            << Files{{u"usr/applications/cal.desktop"_s, lister},
                     {u"data/applications/cal.desktop"_s,
                      u"[Desktop Entry]\nType=Application\nName=Cal\nHidden=true\n"_s}}
            << QString();
        QTest::newRow("nothing installed") << Files{} << QString();
    }
    void lookUp() {
        QFETCH(Files, files);
        QFETCH(QString, expected);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            const QString path = m_root->filePath(it.key());
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // Scoped to the loop, so each file is written out and closed before the lookup reads
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(it.value().toUtf8());
        }
        // The order of the folders is their rank: the user's data folder has to precede the
        // system's for its file of an id to win.
        const std::optional<QString> found = XdgDefaultApplications::find(
            calendarType, {u"GNOME"_s},
            {m_root->filePath(u"data/applications"_s), m_root->filePath(u"usr/applications"_s)});
        // No result and an empty expectation both become an empty string. The empty case is not
        // joined to the root, as that would give the temporary folder itself.
        QCOMPARE(found.value_or(QString()),
                 expected.isEmpty() ? QString() : m_root->filePath(expected));
    }

    // The asynchronous face reads the same folders from the environment.
    void desktopFileFor_readsTheEnvironment() {
        const QString path = m_root->filePath(u"data/applications/cal.desktop"_s);
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(application(u"MimeType=text/calendar\n"_s).toUtf8());
        // Without closing, the entry could still sit in the buffer and the lookup would read an
        // empty file.
        file.close();
        const XdgDefaultApplications defaults;
        QCOMPARE(QCoro::waitFor(defaults.desktopFileFor(calendarType)), path);
        // The one entry lists text/calendar, so another type finds nothing, given as no value
        // rather than an empty path.
        QCOMPARE(QCoro::waitFor(defaults.desktopFileFor(u"text/vcard"_s)), std::nullopt);
    }

    void searchPaths_order() {
        const QString root = m_root->path();
        const QStringList paths = MimeAppsList::searchPaths({u"KDE"_s});
        // Folders go from the user's config through the system's config to the user's data, and in
        // each the desktop's own file, "KDE" written as "kde-", precedes the plain one. Just the
        // first six paths are compared; what follows them is left open.
        QCOMPARE(
            paths.mid(0, 6),
            (QStringList{root + u"/config/kde-mimeapps.list"_s, root + u"/config/mimeapps.list"_s,
                         root + u"/etc/kde-mimeapps.list"_s, root + u"/etc/mimeapps.list"_s,
                         root + u"/data/applications/kde-mimeapps.list"_s,
                         root + u"/data/applications/mimeapps.list"_s}));
    }

private:
    std::unique_ptr<QTemporaryDir> m_root;
    // Declared after m_root and so destroyed before it, the same order that cleanup keeps.
    std::vector<std::unique_ptr<ScopedEnvironmentVariable>> m_variables;
};

ORV_TEST_MAIN(XdgDefaultApplicationsTest)
#include "tst_XdgDefaultApplications.moc"
