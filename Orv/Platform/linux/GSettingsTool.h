// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ColorScheme.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// The scheme GNOME's `color-scheme` value (GVariant text) asks for:
/// 'prefer-dark' is dark, 'prefer-light' light, anything else ('default')
/// no preference, as the portal reports it.
std::optional<ColorScheme> colorSchemeFromGSettings(const QString& value);

/// The first key combination of a GNOME key-binding value (GVariant text of
/// a string or a list of them, in GTK's accelerator form: "['<Super>l']"),
/// named as the user presses it: "Super+L", modifiers in the order Ctrl, Alt,
/// Shift, Super. None for an empty list or a value that is not one.
std::optional<QString> keysFromGSettings(const QString& value);

/// Reads and writes GSettings keys through the `gsettings` program found on
/// `PATH`, started with an argument list (never through a shell). Values are
/// in GVariant text form, as `gsettings` prints and parses them: `true`,
/// `'prefer-dark'`. Main thread only; the program runs in the background.
class GSettingsTool {
public:
    /// The value of `key` in `schema`; none when it cannot be read (no such
    /// schema or key, no `gsettings`, a failed or hung run).
    QCoro::Task<std::optional<QString>> get(QString schema, QString key) const;

    /// Writes `value` to `key` in `schema`; answers whether it was written
    /// (a write that fails changes nothing).
    QCoro::Task<bool> set(QString schema, QString key, QString value) const;

private:
    static QCoro::Task<std::optional<QByteArray>> run(QStringList arguments);
};

} // namespace Orv
