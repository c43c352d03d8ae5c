// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The plain-text transcript (`transcriptText`) for QML, built only when a
/// view asks, at the click of its copy chip. QML singleton `AgentTranscript`
/// of Orv.AgentMode. Main thread.
class AgentTranscript : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// A singleton for one engine.
    explicit AgentTranscript(QObject* parent = nullptr);

    /// The transcript of `session` (an `AgentSession`); "" for anything else.
    Q_INVOKABLE QString text(QObject* session) const;
};

} // namespace Orv
