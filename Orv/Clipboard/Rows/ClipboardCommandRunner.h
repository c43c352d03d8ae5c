// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// Lets a clipboard row run a command through the engine's
/// `ClipboardViewServices`, as the load-more row does when it is added to
/// the list. Main thread.
class ClipboardCommandRunner : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    /// A runner.
    explicit ClipboardCommandRunner(QObject* parent = nullptr);

    /// Runs the command `commandID`, without argument, on a later turn;
    /// false (and nothing runs) without the engine's services.
    Q_INVOKABLE bool run(const QString& commandID);
};

} // namespace Orv
