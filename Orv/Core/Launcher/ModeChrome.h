// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace Orv {

/// What a feature's modes add to the launcher panel around the search
/// field. A feature registers one for its provider
/// (`ContributionRegistry::registerModeChrome`); while one of that
/// provider's modes is current the panel reads it:
/// - the caret of the multi-line prompt: the editor writes where it is, and
///   moves it to `caretRestoreLocation` (clamped to the text) whenever
///   `caretRestoreToken` changes;
/// - `listNavigation`: Up and Down move in the list, not in the prompt;
/// - a bar drawn under the search field while `showsBar`: the QML component
///   at `barSource`, whose `chrome` property the panel sets to this object;
/// - `promptName`: the accessibility identifier of the prompt.
///
/// An interface: the feature keeps the state and says when it changes. It
/// must outlive the panel. Main thread only.
class ModeChrome : public QObject {
    Q_OBJECT
    /// Where the prompt's caret is, in UTF-16 units; written by the editor.
    Q_PROPERTY(
        int caretLocation READ caretLocation WRITE setCaretLocation NOTIFY caretLocationChanged)
    /// Where the editor puts the caret when `caretRestoreToken` changes.
    Q_PROPERTY(
        int caretRestoreLocation READ caretRestoreLocation NOTIFY caretRestoreLocationChanged)
    /// Changes with every request to move the caret.
    Q_PROPERTY(int caretRestoreToken READ caretRestoreToken NOTIFY caretRestoreTokenChanged)
    /// Whether Up and Down move in the list rather than in the prompt.
    Q_PROPERTY(bool listNavigation READ listNavigation NOTIFY listNavigationChanged)
    /// Whether the bar shows under the search field.
    Q_PROPERTY(bool showsBar READ showsBar NOTIFY showsBarChanged)
    /// The QML component of the bar; empty for none.
    Q_PROPERTY(QUrl barSource READ barSource CONSTANT)
    /// The accessibility identifier of the multi-line prompt.
    Q_PROPERTY(QString promptName READ promptName CONSTANT)

public:
    using QObject::QObject;
    ~ModeChrome() override;

    /// See the property.
    virtual int caretLocation() const = 0;
    /// See the property; notifies only a change.
    virtual void setCaretLocation(int location) = 0;
    /// See the property.
    virtual int caretRestoreLocation() const = 0;
    /// See the property.
    virtual int caretRestoreToken() const = 0;
    /// See the property.
    virtual bool listNavigation() const = 0;
    /// See the property.
    virtual bool showsBar() const = 0;
    /// See the property.
    virtual QUrl barSource() const = 0;
    /// See the property.
    virtual QString promptName() const = 0;

Q_SIGNALS:
    /// See the property.
    void caretLocationChanged();
    /// See the property.
    void caretRestoreLocationChanged();
    /// See the property.
    void caretRestoreTokenChanged();
    /// See the property.
    void listNavigationChanged();
    /// See the property.
    void showsBarChanged();
};

} // namespace Orv
