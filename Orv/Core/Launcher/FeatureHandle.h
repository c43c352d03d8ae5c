// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>
#include <QtGlobal>

namespace Orv {

/// What an installed feature leaves with the program. A feature's install
/// function makes the feature's long-lived objects, registers its providers,
/// commands and renderers, and answers its handle, which owns those objects
/// for the rest of the run: a feature derives its own handle to hold them
/// (and to show them to its tests).
///
/// The delegate keeps the handles in install order and calls each hook on
/// every handle in that order; a hook does nothing unless the feature
/// answers it. The handles go after the panel and the registries, the last
/// installed first, so a feature's objects outlive the features installed
/// after it over them. Main thread only.
class FeatureHandle {
public:
    FeatureHandle() = default;
    virtual ~FeatureHandle();
    Q_DISABLE_COPY_MOVE(FeatureHandle)

    /// The global hot key `owner` was pressed at `eventTime` (an X server
    /// time), once the launch is done: runs this feature's action for it and
    /// answers true, or answers false when the key is not this feature's.
    virtual bool runHotkey(QStringView owner, quint32 eventTime);
    /// The launch made the panel: begins what runs from the launch on.
    virtual void start();
    /// Orv became the active application.
    virtual void applicationBecameActive();
    /// The program ends: saves what the last flush of the stores must write.
    virtual void terminate();
};

} // namespace Orv
