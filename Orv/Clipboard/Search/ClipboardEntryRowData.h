// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Orv {

/// What a clipboard entry's row draws beyond the result's title and kind
/// name: the entry's kind, its file or image, its pin and when it was
/// copied. Plain value; made on any thread. A gadget for the views
/// (`clipboardEntryRowData`).
struct ClipboardEntryRowData {
    Q_GADGET
    /// "clipboardEntry", which tells the row's values from another renderer's.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString entryKind MEMBER entryKind CONSTANT)
    Q_PROPERTY(QString path MEMBER path CONSTANT)
    Q_PROPERTY(QString imageName MEMBER imageName CONSTANT)
    Q_PROPERTY(bool pinned MEMBER pinned CONSTANT)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)

public:
    static QString kind() { return QStringLiteral("clipboardEntry"); }

    /// The entry's kind: "text", "fileURL" or "image".
    QString entryKind;
    /// A file entry's path; empty for other kinds.
    QString path;
    /// An image entry's file name in the store; empty for other kinds.
    QString imageName;
    bool pinned = false;
    QDateTime createdAt;

    friend bool operator==(const ClipboardEntryRowData&, const ClipboardEntryRowData&) = default;
};

} // namespace Orv
