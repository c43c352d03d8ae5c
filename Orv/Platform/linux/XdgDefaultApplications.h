// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/DefaultApplications.h"

#include <QStringList>

namespace Orv {

/// The desktop's default applications as the XDG association rules keep
/// them: the "[Default Applications]" of the `mimeapps.list` files in their
/// order (`MimeAppsList::searchPaths`), then their "[Added Associations]"
/// less what a file as important or more removed, then any installed entry
/// whose `MimeType` lists the type and that no file removed. Only an entry
/// installed in an application folder counts: an application, not hidden,
/// with an `Exec` line (`NoDisplay` handlers count, as they are meant to be
/// started this way). The files are read on the thread pool at each call.
class XdgDefaultApplications final : public DefaultApplications {
public:
    QCoro::Task<std::optional<QString>> desktopFileFor(QString mimeType) const override;

    /// The look-up itself over `applicationFolders` (most important first)
    /// for the desktops `currentDesktops`; blocks on the files. Any thread.
    static std::optional<QString> find(const QString& mimeType, const QStringList& currentDesktops,
                                       const QStringList& applicationFolders);
};

} // namespace Orv
