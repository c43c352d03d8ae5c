// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/TileTint.h"

#include <QHashFunctions>
#include <QObject>
#include <QString>
#include <QUrl>

namespace Orv {

/// The icon of a result row or of a mode pill.
///
/// Names are those of the views' icon table (system symbol names mapped to
/// freedesktop icon-theme names). Two icons are equal when they are the same
/// kind with equal payloads. Plain value; any thread. A gadget for the
/// views (`resultIcon`).
class ResultIcon {
    Q_GADGET
    /// The kind as views name it: "systemSymbol", "file", "bundleIdentifier",
    /// "asset", "empty" or "tile".
    Q_PROPERTY(QString kind READ kindName)
    /// See `name()`.
    Q_PROPERTY(QString name READ name)
    /// The local path of a `File` icon; empty otherwise.
    Q_PROPERTY(QString filePath READ filePath)
    /// The tile's tint by name ("mint"); empty for other kinds.
    Q_PROPERTY(QString tint READ tintName)

public:
    /// The kinds of icon, in their fixed order (the order feeds the hash).
    enum class Kind {
        /// A symbol by name; payload `name()`.
        SystemSymbol,
        /// The icon the desktop shows for a file; payload `fileUrl()`.
        File,
        /// An application's icon by its desktop-file id (without
        /// ".desktop"); payload `name()`.
        BundleIdentifier,
        /// A named image of Orv's own resources; payload `name()`.
        Asset,
        /// No icon: drawn as the "questionmark.app" symbol.
        Empty,
        /// A symbol on a rounded tile of a colour; payloads `name()` and
        /// `tint()`.
        Tile,
    };

    /// An `Empty` icon.
    ResultIcon() = default;

    /// A system symbol named `name`.
    static ResultIcon systemSymbol(QString name);
    /// The icon of the file at `url`.
    static ResultIcon file(QUrl url);
    /// The icon of the application whose desktop-file id is `desktopId`.
    static ResultIcon bundleIdentifier(QString desktopId);
    /// The image named `name` from Orv's resources.
    static ResultIcon asset(QString name);
    /// No icon.
    static ResultIcon empty();
    /// The symbol `symbol` on a tile tinted `tint`.
    static ResultIcon tile(QString symbol, TileTint tint);

    /// Which kind of icon this is.
    Kind kind() const { return m_kind; }
    /// The symbol, desktop-file id or image name; empty for `File` and `Empty`.
    const QString& name() const { return m_name; }
    /// The file of a `File` icon; empty otherwise.
    const QUrl& fileUrl() const { return m_fileUrl; }
    /// The tile's colour; meaningful for `Tile` only.
    TileTint tint() const { return m_tint; }
    /// The kind's name, as the `kind` property gives it.
    QString kindName() const;
    /// See the property.
    QString filePath() const { return m_fileUrl.toLocalFile(); }
    /// See the property.
    QString tintName() const { return m_kind == Kind::Tile ? tileTintName(m_tint) : QString(); }

    friend bool operator==(const ResultIcon&, const ResultIcon&) = default;

private:
    ResultIcon(Kind kind, QString name, QUrl fileUrl, TileTint tint);

    Kind m_kind = Kind::Empty;
    QString m_name;
    QUrl m_fileUrl;
    TileTint m_tint = TileTint::Blue;
};

/// Hashes the kind's position and then its payload (for a tile: the symbol,
/// then the tint's name), so equal icons hash alike.
size_t qHash(const ResultIcon& icon, size_t seed = 0);

} // namespace Orv
