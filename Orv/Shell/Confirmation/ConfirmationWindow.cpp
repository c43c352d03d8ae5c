// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Confirmation/ConfirmationWindow.h"

#include <QCoro/QCoroSignal>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace Orv {

// Asks a yes-or-no question in a window of its own and hands the answer to a coroutine. The
// constructor loads the QML dialog and passes its `answered` signal on as the window's own, which
// `ask` waits for. Closing the window counts as a no.
ConfirmationWindow::ConfirmationWindow(const QString& question, const QString& confirmTitle) {
    setObjectName(QStringLiteral("orv.confirmationWindow"));
    setTitle(QStringLiteral("Orv"));
    setFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setResizeMode(QQuickView::SizeViewToRootObject);
    engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    setInitialProperties(
        {{QStringLiteral("question"), question}, {QStringLiteral("confirmTitle"), confirmTitle}});
    // The import path and initial properties must be set before this, as it creates the dialog. A
    // qrc file loads at once, so the root can be read right after.
    setSource(QUrl(QStringLiteral("qrc:/qt/qml/Orv/Shell/ConfirmationDialog.qml")));
    if (QQuickItem* root = rootObject()) {
        // Connected by name, because a signal declared in QML has no C++ member to point to.
        connect(root, SIGNAL(answered(bool)), this, SIGNAL(answered(bool)));
        // Equal minimum and maximum sizes keep the user from resizing the window.
        setMinimumSize(root->size().toSize());
        setMaximumSize(root->size().toSize());
    }
    connect(this, &ConfirmationWindow::answered, this, [this] {
        m_answered = true;
        hide();
    });
}

bool ConfirmationWindow::event(QEvent* event) {
    // Closed by the window manager: as Cancel.
    if (event->type() == QEvent::Close && !m_answered)
        Q_EMIT answered(false);
    return QQuickView::event(event);
}

QCoro::Task<bool> ConfirmationWindow::ask(QString question, QString confirmTitle) {
    // Owned by this task: it ends when the user chose.
    const auto window = std::make_unique<ConfirmationWindow>(question, confirmTitle);
    // Without a root nothing could send an answer, and the wait below might never end.
    if (!window->rootObject())
        co_return false;
    // On top by its flags; shown and activated so Return and Escape reach it.
    window->show();
    window->requestActivate();
    const bool confirmed = co_await qCoro(window.get(), &ConfirmationWindow::answered);
    co_return confirmed;
}

QCoro::Task<bool> ConfirmationWindow::askToEmptyTrash(qsizetype itemCount) {
    // 1 gives "1 item"; 0 and 3 give "0 items" and "3 items".
    const QString items =
        itemCount == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(itemCount);
    return ask(QStringLiteral("Permanently delete %1 in the Trash?").arg(items),
               QStringLiteral("Empty Trash"));
}

} // namespace Orv
