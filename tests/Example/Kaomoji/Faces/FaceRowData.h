// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

// recipe: begin rowData
/// What `FaceRow` draws: a face's name and the face. Plain value; any
/// thread. A gadget for the views (`faceRowData`, FaceRowDataQmlType.h).
struct FaceRowData {
    Q_GADGET
    /// "kaomojiFace", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString face MEMBER face CONSTANT)

public:
    static QString kind() { return QStringLiteral("kaomojiFace"); }

    QString name;
    QString face;

    friend bool operator==(const FaceRowData&, const FaceRowData&) = default;
};
// recipe: end rowData

} // namespace Orv
