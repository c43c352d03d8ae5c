// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QQuickView>
#include <QString>

namespace Orv {

/// A small window of Orv's own that asks the user to agree before something
/// that cannot be undone: the question, then "Cancel" (focused, so Return
/// and Escape cancel) and the button that goes ahead. Closing it cancels.
/// Its content is `ConfirmationDialog.qml` of Orv.Shell. Main thread only.
class ConfirmationWindow final : public QQuickView {
    Q_OBJECT
public:
    /// A hidden window asking `question`, going ahead with `confirmTitle`.
    ConfirmationWindow(const QString& question, const QString& confirmTitle);

    /// Shows a window and answers, once the user chose, whether they went
    /// ahead.
    static QCoro::Task<bool> ask(QString question, QString confirmTitle);

    /// The question of emptying the trash's `itemCount` items, answered by
    /// "Empty Trash".
    static QCoro::Task<bool> askToEmptyTrash(qsizetype itemCount);

Q_SIGNALS:
    /// The user chose: `confirmed` when they went ahead.
    void answered(bool confirmed);

protected:
    bool event(QEvent* event) override;

private:
    bool m_answered = false;
};

} // namespace Orv
