// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <ctime>

namespace Orv::Testing {

namespace {
// Redirects the process's user folders for as long as an object lives. The constructor saves each
// variable listed here before it overwrites any, and the destructor walks that saved map to put
// them back. A variable newly passed to `set` must be listed here too, or its value outlives the
// object.
constexpr const char* variables[] = {
    "HOME",           "XDG_DATA_HOME",   "XDG_DATA_DIRS", "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
}

// `QDir::tempPath()` follows `TMPDIR`, so an environment nested in another gets its root below the
// outer one's `tmp` and must end first.
TestEnvironment::TestEnvironment()
    : m_root(QDir::tempPath() + QStringLiteral("/orv-test-XXXXXX")) {
    if (!m_root.isValid())
        qFatal("cannot create a temporary test folder");
    for (const char* name : variables) {
        // `nullopt` records an unset variable, which differs from one set to an empty value: the
        // destructor removes the first and restores the second.
        m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                             : std::nullopt);
    }
    QDir root(m_root.path());
    // These names must match those in the accessors below, which create nothing themselves.
    for (const char* folder : {"home", "data", "share", "config", "cache", "runtime", "tmp"})
        root.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    set("HOME", home());
    set("XDG_DATA_HOME", dataHome());
    // The machine's own applications and mime data stay out of tests; its
    // icon themes are shared, read-only data that view tests draw with.
    set("XDG_DATA_DIRS", dataDirs());
    QFile::link(QStringLiteral("/usr/share/icons"), dataDirs() + QStringLiteral("/icons"));
    set("XDG_CONFIG_HOME", configHome());
    set("XDG_CACHE_HOME", cacheHome());
    set("XDG_RUNTIME_DIR", runtimeDir());
    set("TMPDIR", tempDir());
}

TestEnvironment::~TestEnvironment() {
    // `m_root` deletes its folder only after this body, so the variables never name a removed
    // folder.
    for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}

QString TestEnvironment::home() const {
    return m_root.filePath(QStringLiteral("home"));
}
QString TestEnvironment::dataHome() const {
    return m_root.filePath(QStringLiteral("data"));
}
QString TestEnvironment::dataDirs() const {
    return m_root.filePath(QStringLiteral("share"));
}
QString TestEnvironment::configHome() const {
    return m_root.filePath(QStringLiteral("config"));
}
QString TestEnvironment::cacheHome() const {
    return m_root.filePath(QStringLiteral("cache"));
}
QString TestEnvironment::runtimeDir() const {
    return m_root.filePath(QStringLiteral("runtime"));
}
QString TestEnvironment::tempDir() const {
    return m_root.filePath(QStringLiteral("tmp"));
}

void TestEnvironment::set(const char* name, const QString& value) {
    qputenv(name, QFile::encodeName(value));
}

void prepareTestProcess() {
    // The C library keeps the zone it has read, so `tzset` must follow the change.
    qputenv("TZ", "UTC");
    ::tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace Orv::Testing
