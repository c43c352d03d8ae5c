// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/MainMenuShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

namespace Orv {

MainMenuShortcuts::MainMenuShortcuts(std::function<void()> showSettings, std::function<void()> quit,
                                     QObject* parent)
    : QObject(parent)
    , m_showSettings(std::move(showSettings))
    , m_quit(std::move(quit)) {
    QCoreApplication::instance()->installEventFilter(this);
}

MainMenuShortcuts::~MainMenuShortcuts() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool MainMenuShortcuts::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey =
        event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // A window hands its key events on to its items: act on the window's
    // copy only, so one press runs one command.
    if (!isKey || !qobject_cast<QWindow*>(watched))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier)
        return false;
    const std::function<void()>* action = nullptr;
    if (key->key() == Qt::Key_Comma)
        action = &m_showSettings;
    else if (key->key() == Qt::Key_Q)
        action = &m_quit;
    if (!action)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key so no text field takes it; the press follows.
        event->accept();
        return true;
    }
    (*action)();
    return true;
}

} // namespace Orv
