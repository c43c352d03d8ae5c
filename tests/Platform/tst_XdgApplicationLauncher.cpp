// SPDX-License-Identifier: GPL-3.0-or-later
// Starting applications from their desktop entries for real: the argument
// list, the working folder, the environment (without what Orv set for
// itself) and the startup id; the opener fallback through a fake `gio`.

#include "Core/Process/ChildEnvironment.h"
#include "Core/Storage/XdgBaseDirectories.h"
#include "OrvTest.h"
#include "Platform/linux/XdgApplicationLauncher.h"
#include "ScopedEnvironmentVariable.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Orv;

namespace {

// The tests hand a desktop entry, file or URL to a launcher and compare what comes of it with what
// was asked. Entries started directly, through openApplication, run the recorder script, whose
// output file readRecord turns into a Recorded. Calls to openFile and openUrl run while a FakeGio
// is alive, which has to be built first so that its folder leads PATH; its files then tell which
// command was given. A directly started program may still be running when the launcher's task is
// done, so those tests wait for the record file to appear before they read it.
const QString recorder =
    qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/fixtures/orv-record-launch"_qs;

// What a started program saw of its launch. A default-made one has an empty environment, which the
// tests take as the sign that the launch failed.
struct Recorded {
    QStringList arguments;
    QString workingDirectory;
    QProcessEnvironment environment;
};

// Reads the arguments one a line up to a "--" line, then the working folder, then NAME=value
// lines. A file that cannot be opened gives an empty record, not a test failure, so callers have
// to check.
Recorded readRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    Recorded record;
    qsizetype i = 0;
    for (; i < lines.size() && lines[i] != u"--"; ++i)
        record.arguments.append(lines[i]);
    // value() gives an empty string past the end, so a record cut short, or one without "--", is
    // no out-of-range access.
    record.workingDirectory = lines.value(i + 1);
    for (i += 3; i < lines.size(); ++i) {
        // The first "=" divides, so "A=1=2" is A with the value "1=2". Lines without a name, such
        // as the empty one after the last line feed, are left out.
        const qsizetype equals = lines[i].indexOf(u'=');
        if (equals > 0)
            record.environment.insert(lines[i].left(equals), lines[i].mid(equals + 1));
    }
    return record;
}

// The entry goes into the user's application folder, so openFile counts it as installed. `body`
// brings the remaining keys, each with its own line feed; a second call with the same name
// replaces the file.
QString writeEntry(const QString& name, const QString& body) {
    const QString folder = XdgBaseDirectories::dataHome() + u"/applications"_qs;
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + u".desktop"_qs;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write((u"[Desktop Entry]\nType=Application\nName="_qs + name + u'\n' + body).toUtf8());
    return path;
}

// A `gio` first on PATH for as long as it lives: it writes its arguments,
// one a line, to `arguments()` and its startup id to `startupId()`, runs the
// `Exec` line of the entry it is asked to launch through the shell, as a
// real launch would run it, and exits with `exitCode`.
class FakeGio {
public:
    explicit FakeGio(int exitCode)
        : m_path("PATH", m_bin.path().toUtf8() + ':' + qgetenv("PATH")) {
        QFile gio(m_bin.filePath(u"gio"_qs));
        if (!gio.open(QIODevice::WriteOnly))
            qFatal("cannot write the fake gio");
        // For "launch /x/y.desktop" the arguments file holds "launch\n/x/y.desktop\n". The Exec
        // line runs to its end before the script exits, so its effects are on disk once the script
        // is done, and the closing `exit` keeps that line's own status from replacing `exitCode`.
        gio.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + argumentsPath().toUtf8() +
                  "'\nprintf '%s' \"$DESKTOP_STARTUP_ID\" > '" + startupIdPath().toUtf8() +
                  "'\nif [ \"$1\" = launch ]; then sh -c \"$(sed -n 's/^Exec=//p' \"$2\")\"; fi\n"
                  "exit " +
                  QByteArray::number(exitCode) + "\n");
        // Closing writes out the buffered script, and the system refuses to run a file still open
        // for writing. The execute permission comes next, as the search along PATH needs it.
        gio.close();
        gio.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString argumentsPath() const { return m_bin.filePath(u"gio-args"_qs); }

    QString startupIdPath() const { return m_bin.filePath(u"gio-startup-id"_qs); }

    QString arguments() const { return read(argumentsPath()); }
    QString startupId() const { return read(startupIdPath()); }

private:
    // A missing file reads as an empty string. As the script writes its arguments file before
    // anything else, empty arguments() means that `gio` was not run.
    static QString read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Has to stay declared before m_path: the folder must exist when PATH is put together from it,
    // and m_path is destroyed before the folder is removed.
    QTemporaryDir m_bin;
    Testing::ScopedEnvironmentVariable m_path;
};

} // namespace

class XdgApplicationLauncherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsTheExecLineAsArguments() {
        QTemporaryDir work;
        const QString out = work.filePath(u"record"_qs);
        // The recorder takes the first argument, `out`, as the file to write, so the recorded list
        // starts at "two words".
        const QString entry =
            writeEntry(u"Recorder"_qs, u"Exec=\""_qs + recorder + u"\" "_qs + out +
                                           u" \"two words\" ; $(id) %U --name=%c\nPath="_qs +
                                           work.path() + u'\n');
        XdgApplicationLauncher launcher;
        QCOMPARE(QCoro::waitFor(launcher.openApplication(entry, 1234)), std::nullopt);
        QTRY_VERIFY(QFile::exists(out));
        const Recorded record = readRecord(out);
        // No shell is involved: ";" and "$(id)" arrive as plain text. %U vanishes as there are no
        // files to pass, and %c becomes the entry's name.
        QCOMPARE(record.arguments,
                 (QStringList{u"two words"_qs, u";"_qs, u"$(id)"_qs, u"--name=Recorder"_qs}));
        QCOMPARE(record.workingDirectory, work.path());
        const QString startupID = record.environment.value(u"DESKTOP_STARTUP_ID"_qs);
        QVERIFY2(startupID.endsWith(u"_TIME1234"), qPrintable(startupID));
        QCOMPARE(record.environment.value(u"HOME"_qs), qEnvironmentVariable("HOME"));
    }

    // One function, in order: what Orv records for itself cannot be undone.
    void passesOnlyTheUsersQtPlatform() {
        QTemporaryDir work;
        // Each tag names its own entry and record file; a shared record would already exist and
        // end the wait before the new program had written anything.
        const auto launch = [&](const QString& tag) {
            const QString out = work.filePath(tag);
            const QString entry = writeEntry(tag, u"Exec="_qs + recorder + u' ' + out + u'\n');
            XdgApplicationLauncher launcher;
            // The task's result is an error text, so a value here means that the launch failed.
            if (QCoro::waitFor(launcher.openApplication(entry, 0)))
                return Recorded{};
            if (!QTest::qWaitFor([&] { return QFile::exists(out); }))
                return Recorded{};
            return readRecord(out);
        };
        // Under X11 the test starts without the variable, as a user does.
        std::optional<Testing::ScopedEnvironmentVariable> platform;
        platform.emplace("QT_QPA_PLATFORM", std::nullopt);
        Recorded record = launch(u"Unset"_qs);
        // Guards the checks below: an empty record of a failed launch lacks every variable and
        // would pass them.
        QVERIFY(!record.environment.isEmpty());
        QVERIFY(!record.environment.contains(u"QT_QPA_PLATFORM"_qs));
        // No event time, no startup id (time 0 would forbid the focus).
        QVERIFY(!record.environment.contains(u"DESKTOP_STARTUP_ID"_qs));

        platform.reset();
        platform.emplace("QT_QPA_PLATFORM", QByteArray("wayland"));
        record = launch(u"UserSet"_qs);
        QCOMPARE(record.environment.value(u"QT_QPA_PLATFORM"_qs), u"wayland"_qs);

        // Comes last because this mark stays for the rest of the process. The child must then see
        // neither "xcb" nor the "wayland" set just before.
        setOwnEnvironmentVariable("QT_QPA_PLATFORM", "xcb");
        record = launch(u"OrvSet"_qs);
        QVERIFY(!record.environment.isEmpty());
        QVERIFY(!record.environment.contains(u"QT_QPA_PLATFORM"_qs));
    }

    void reportsAProgramThatCannotStart_data() {
        // The rows fail at different stages: starting the program, splitting the Exec line, and
        // finding an Exec line at all.
        QTest::addColumn<QString>("body");
        QTest::newRow("missing program") << u"Exec=/nonexistent/orv-no-such-program\n"_qs;
        QTest::newRow("unclosed quote") << u"Exec=\"/bin/true\n"_qs;
        QTest::newRow("no Exec") << u"Comment=nothing to run\n"_qs;
    }

    void reportsAProgramThatCannotStart() {
        QFETCH(QString, body);
        XdgApplicationLauncher launcher;
        const auto error =
            QCoro::waitFor(launcher.openApplication(writeEntry(u"Broken"_qs, body), 1));
        QVERIFY(error);
        QVERIFY(!error->isEmpty());
    }

    void opensThroughGio_data() {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("opener succeeds") << 0 << true;
        QTest::newRow("opener fails") << 2 << false;
    }

    void opensThroughGio() {
        QFETCH(int, exitCode);
        QFETCH(bool, succeeds);
        const FakeGio gio(exitCode);
        XdgApplicationLauncher launcher;
        const QString entry = writeEntry(u"Opened"_qs, u"Exec=/bin/true\n"_qs);
        const bool opened = QCoro::waitFor(launcher.openFile(entry));
        QCOMPARE(opened, succeeds);
        // Checked for the failing opener too: its exit code changes the result, not the command it
        // is given.
        QCOMPARE(gio.arguments(), u"launch\n"_qs + entry + u'\n');
    }

    // A URL goes to the opener whole and encoded, as one argument; the time
    // of the request rides along as a startup id.
    void opensUrlsThroughGio_data() {
        QTest::addColumn<QUrl>("url");
        // An empty `argument` marks a URL that has to be refused without running the opener.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<quint32>("timestamp");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("web address")
            << QUrl(u"https://example.org/search?q=open%20source"_qs)
            << u"https://example.org/search?q=open%20source"_qs << 4242u << 0;
        // The space becomes %20 and each of the two characters its three UTF-8 bytes. Time 0 also
        // covers the request without a startup id.
        QTest::newRow("not encoded yet")
            << QUrl(u"https://example.org/a b?q=日本"_qs, QUrl::TolerantMode)
            << u"https://example.org/a%20b?q=%E6%97%A5%E6%9C%AC"_qs << 0u << 0;
        QTest::newRow("opener fails")
            << QUrl(u"https://example.org"_qs) << u"https://example.org"_qs << 7u << 1;
        // No scheme, no URL: "--help" must never reach the opener's options.
        QTest::newRow("relative") << QUrl(u"--help"_qs) << QString() << 7u << 0;
    }
    void opensUrlsThroughGio() {
        QFETCH(QUrl, url);
        QFETCH(QString, argument);
        QFETCH(quint32, timestamp);
        QFETCH(int, exitCode);
        const FakeGio gio(exitCode);
        XdgApplicationLauncher launcher;
        const bool opened = QCoro::waitFor(launcher.openUrl(url, timestamp));
        QCOMPARE(opened, exitCode == 0 && !argument.isEmpty());
        if (argument.isEmpty()) {
            QCOMPARE(gio.arguments(), QString());
            return;
        }
        QCOMPARE(gio.arguments(), u"open\n"_qs + argument + u'\n');
        const QString id = gio.startupId();
        QCOMPARE(id.isEmpty(), timestamp == 0);
        if (timestamp != 0)
            QVERIFY2(id.endsWith(u"_TIME"_qs + QString::number(timestamp)), qPrintable(id));
    }

    // Only entries installed in an application folder are started; any other
    // ".desktop" file (one just downloaded, say) is a document, whatever its
    // Exec line says.
    void launchesOnlyInstalledEntries_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("launched");
        const QString applications = XdgBaseDirectories::dataHome() + u"/applications"_qs;
        QTest::newRow("installed") << applications << true;
        QTest::newRow("installed in a subfolder") << applications + u"/vendor"_qs << true;
        QTest::newRow("downloaded") << QDir::homePath() + u"/Downloads"_qs << false;
        // Shares the leading text "applications" with the real folder, so comparing paths as bare
        // strings would let it through.
        QTest::newRow("beside the application folder")
            << XdgBaseDirectories::dataHome() + u"/applications-old"_qs << false;
        // Starts with the application folder as text but leads out of it once the ".." parts are
        // resolved.
        QTest::newRow("reached through ..") << applications + u"/../../Downloads"_qs << false;
    }
    void launchesOnlyInstalledEntries() {
        QFETCH(QString, folder);
        QFETCH(bool, launched);
        const FakeGio gio(0);
        QTemporaryDir work;
        const QString marker = work.filePath(u"ran"_qs);
        QVERIFY(QDir().mkpath(folder));
        const QString entry = folder + u"/invoice.pdf.desktop"_qs;
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=invoice.pdf\nExec=touch " +
                   marker.toUtf8() + "\n");
        // The fake `gio` reads the Exec line from disk, so the buffered text has to be written out
        // first.
        file.close();
        // No row has the execute permission, which leaves the folder as the one difference between
        // them.
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

        XdgApplicationLauncher launcher;
        QVERIFY(QCoro::waitFor(launcher.openFile(entry)));
        QCOMPARE(gio.arguments(), (launched ? u"launch\n"_qs : u"open\n"_qs) + entry + u'\n');
        // The fake runs an Exec line for "launch" alone, so the marker shows whether the entry's
        // command was carried out; no wait is needed, as the script ends after it.
        QCOMPARE(QFile::exists(marker), launched);
    }
};

ORV_GUI_TEST_MAIN(XdgApplicationLauncherTest)
#include "tst_XdgApplicationLauncher.moc"
