// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Updates/UpdatePillContent.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class UpdateManager;

/// What the update pill shows, following an `UpdateManager`: the content
/// `UpdatePillContent::forState` gives for the manager's state and schedule
/// text, refreshed whenever the manager publishes a change, and the install
/// button's action. Without a manager the pill is hidden. Main thread only.
class UpdatePillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The application's `UpdateManager`; null hides the pill.
    Q_PROPERTY(QObject* manager READ manager WRITE setManager NOTIFY managerChanged)
    /// "hidden", "install", "status" or "error".
    Q_PROPERTY(QString kind READ kind NOTIFY contentChanged)
    /// The words on the pill or button.
    Q_PROPERTY(QString text READ text NOTIFY contentChanged)
    /// The colour role: "green", "orange", "secondary" or "red".
    Q_PROPERTY(QString tone READ tone NOTIFY contentChanged)
    /// The tooltip.
    Q_PROPERTY(QString toolTip READ toolTip NOTIFY contentChanged)

public:
    /// A hidden pill with no manager.
    explicit UpdatePillModel(QObject* parent = nullptr);

    /// See the property.
    QObject* manager() const;
    /// See the property; anything but an `UpdateManager` counts as none.
    void setManager(QObject* manager);
    /// The content shown.
    const UpdatePillContent& content() const { return m_content; }
    /// See the property.
    QString kind() const;
    /// See the property.
    QString text() const { return m_content.text; }
    /// See the property.
    QString tone() const;
    /// See the property.
    QString toolTip() const { return m_content.toolTip; }

    /// The install button: starts a check the user asked for.
    Q_INVOKABLE void install();

Q_SIGNALS:
    /// See the property.
    void managerChanged();
    /// `kind`, `text`, `tone` or `toolTip` changed.
    void contentChanged();

private:
    void refresh();

    QPointer<UpdateManager> m_manager;
    UpdatePillContent m_content;
};

} // namespace Orv
