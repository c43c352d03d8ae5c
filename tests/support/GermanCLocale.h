// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScopedEnvironmentVariable.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

namespace Orv::Testing {

/// The C library's locale set to German (a decimal comma) for as long as it
/// lives. The locale is compiled once from the `locales` sources into a
/// private folder (`LOCPATH`), so the machine needs no generated locale.
/// Main thread.
class GermanCLocale {
public:
    GermanCLocale()
        : m_path("LOCPATH", folder().path().toUtf8())
        , m_active(std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {}
    ~GermanCLocale() { std::setlocale(LC_ALL, "C"); }
    GermanCLocale(const GermanCLocale&) = delete;
    GermanCLocale& operator=(const GermanCLocale&) = delete;

    /// Whether printf now writes a decimal comma.
    bool isActive() const {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f", 4.2);
        return m_active && QByteArray(text) == "4,2";
    }

private:
    static const QTemporaryDir& folder() {
        static const QTemporaryDir folder;
        static const bool compiled = [] {
            // localedef reports warnings with status 1 and still writes the locale.
            const int status = QProcess::execute(QStringLiteral("localedef"),
                                                 {QStringLiteral("-i"), QStringLiteral("de_DE"),
                                                  QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                                  folder.filePath(QStringLiteral("de_DE.UTF-8"))});
            return status == 0 || status == 1;
        }();
        Q_UNUSED(compiled);
        return folder;
    }

    ScopedEnvironmentVariable m_path;
    bool m_active = false;
};

} // namespace Orv::Testing
