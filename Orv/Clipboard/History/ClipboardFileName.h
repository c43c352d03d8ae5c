// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Orv {

/// The names of the files the clipboard history keeps beside its file: a
/// random upper-case UUID followed by a suffix (".png", ".txt"). The history
/// file is editable, so a name is only used once it has this form: "../x.png"
/// or an absolute path never reaches outside the folder. Pure functions; any
/// thread.
class ClipboardFileName {
public:
    /// A new name: a random upper-case UUID followed by `suffix`.
    static QString make(QStringView suffix);

    /// Whether `name` is a UUID (either case) followed by `suffix`.
    static bool isValid(QStringView name, QStringView suffix);

    /// The file `name` names in `folder`; none when `folder` is empty or
    /// `name` is not valid.
    static std::optional<QString> path(const QString& folder, const std::optional<QString>& name,
                                       QStringView suffix);
};

} // namespace Orv
