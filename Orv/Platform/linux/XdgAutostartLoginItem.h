// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/LoginItemService.h"

#include <QByteArray>
#include <QString>

namespace Orv {

/// The login item as an XDG autostart entry, the convention every desktop
/// that starts programs at sign-in follows: on while the entry file exists,
/// parses, and is neither `Hidden=true` nor `X-GNOME-Autostart-enabled=false`.
/// The state is read from the file on every call, never remembered, so a
/// change made by hand shows; a file that cannot be read counts as off and
/// switching on replaces it.
///
/// Switching on writes the entry atomically: the keys of Orv's own desktop
/// entry with `Exec=` the program given, quoted as the format requires, so
/// a path with spaces, `%`, quotes or backslashes starts exactly that
/// program. Switching off removes the file. Main thread only.
class XdgAutostartLoginItem final : public LoginItemService {
public:
    /// The item at `entryPath` (see `defaultEntryPath`) starting `program`
    /// (an absolute path), written from `desktopEntry`, Orv's own entry.
    XdgAutostartLoginItem(QString entryPath, QByteArray desktopEntry, QString program);

    /// "orv.desktop" in the "autostart" folder of `$XDG_CONFIG_HOME`
    /// (`~/.config` when unset).
    static QString defaultEntryPath();

    /// `desktopEntry` with its `Exec` line (of the "[Desktop Entry]" group)
    /// replaced by one starting `program` without arguments, and a final
    /// line feed. Pure.
    static QByteArray entryStarting(const QByteArray& desktopEntry, const QString& program);

    Status status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

private:
    QString m_entryPath;
    QByteArray m_desktopEntry;
    QString m_program;
};

} // namespace Orv
