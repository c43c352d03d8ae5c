// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace Orv::Testing {

/// A private set of user folders for one test: on construction it creates
/// fresh `HOME`, `XDG_DATA_HOME`, `XDG_DATA_DIRS` (one folder),
/// `XDG_CONFIG_HOME`, `XDG_CACHE_HOME`,
/// `XDG_RUNTIME_DIR` (mode 0700) and `TMPDIR` below a temporary folder and
/// points the environment at them; on destruction it restores the previous
/// values and removes the folder. Nest one in a test function (or in `init()`)
/// to keep that test's files apart from every other test's.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    QString root() const { return m_root.path(); }
    QString home() const;
    QString dataHome() const;
    /// The one folder `XDG_DATA_DIRS` names.
    QString dataDirs() const;
    QString configHome() const;
    QString cacheHome() const;
    QString runtimeDir() const;
    QString tempDir() const;

private:
    void set(const char* name, const QString& value);

    QTemporaryDir m_root;
    QHash<QByteArray, std::optional<QByteArray>> m_saved;
};

/// Process-wide settings every test shares: `TZ=UTC` and an en_US default
/// `QLocale`. Called by the ORV_*_TEST_MAIN macros before the application exists.
void prepareTestProcess();

} // namespace Orv::Testing
