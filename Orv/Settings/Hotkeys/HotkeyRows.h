// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Settings/Hotkeys/HotkeyChangeFlow.h"
#include "Settings/SettingsServices.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Orv {

class SettingsStore;

/// The Hotkeys pane's rows: "Open Launcher", "Toggle Focus" and "Open
/// Claude", each over its `HotkeyChangeFlow` with the note "Couldn't
/// register". The combinations are read from the settings on every change
/// of the record, wherever it was made; the notes are the pane's and start
/// empty each time a pane is made (`clearNotes`).
///
/// `onboarding` makes the onboarding done step's rows instead: "Open
/// Launcher", "Open Claude" and "Toggle Focus" (every global hot key Orv
/// binds at its first start), with the note "Couldn't bind".
///
/// Roles: `title`, `subtitle` and `note` (strings), `combo` (a `KeyCombo`)
/// and `isDefault` (bool). Main thread only.
class HotkeyRows final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings context's")

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole, ComboRole, IsDefaultRole, NoteRole };

    /// Rows over `store` binding through `callbacks`; `store` must outlive them.
    HotkeyRows(SettingsStore& store, const SettingsCallbacks& callbacks, QObject* parent = nullptr);
    /// The onboarding's three rows over `store`, binding through the
    /// launcher, `claude` and focus hooks of `callbacks`.
    static HotkeyRows* onboarding(SettingsStore& store, const SettingsCallbacks& callbacks,
                                  QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Runs the change flow of row `row` with `combo` and sets that row's
    /// note alone. A row out of range does nothing.
    Q_INVOKABLE void record(int row, const Orv::KeyCombo& combo);
    /// Runs the change flow of row `row` with its default.
    Q_INVOKABLE void reset(int row);
    /// Empties every note (a pane is made anew).
    Q_INVOKABLE void clearNotes();

    /// The note of row `row`; empty for none.
    QString note(int row) const;

private:
    struct Row {
        QString title;
        QString subtitle;
        HotkeyChangeFlow flow;
        QString note;
    };
    HotkeyRows(SettingsStore& store, std::vector<Row> rows, QObject* parent);
    void setNote(int row, const QString& note);

    std::vector<Row> m_rows;
};

} // namespace Orv
