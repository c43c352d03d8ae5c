// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Hotkeys/HotkeyRows.h"

#include "Core/Settings/SettingsStore.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Lists hot keys for QML, each row pairing fixed texts with a HotkeyChangeFlow and a note.
// Combinations are not cached: data asks the flow, which reads the settings, and a record change
// makes views ask again. Notes are the only text that changes in the model itself; record and
// reset put the flow's answer there through setNote, which tells the views. Both public ways to
// build the rows end in the private constructor, which takes the row list and connects to the
// store.
HotkeyRows::HotkeyRows(SettingsStore& store, const SettingsCallbacks& callbacks, QObject* parent)
    : HotkeyRows(
          store,
          {{u"Open Launcher"_s,
            u"System-wide search panel"_s,
            HotkeyChangeFlow(store, &SettingsRecord::launcherHotkey,
                             callbacks.onLauncherComboChange,
                             HotkeyChangeFlow::couldNotRegisterNote),
            {}},
           {u"Toggle Focus"_s,
            u"Focus current app, press again to turn off"_s,
            HotkeyChangeFlow(store, &SettingsRecord::focusHotkey, callbacks.onFocusComboChange,
                             HotkeyChangeFlow::couldNotRegisterNote),
            {}},
           {u"Open Claude"_s,
            u"Search panel in Claude mode"_s,
            HotkeyChangeFlow(store, &SettingsRecord::claudeHotkey, callbacks.onClaudeComboChange,
                             HotkeyChangeFlow::couldNotRegisterNote),
            {}}},
          parent) {}

// The order differs from the pane's: row 1 is Open Claude here but Toggle Focus there, so a row
// number means nothing without knowing which list it came from. With a null parent the caller owns
// the returned model.
HotkeyRows* HotkeyRows::onboarding(SettingsStore& store, const SettingsCallbacks& callbacks,
                                   QObject* parent) {
    return new HotkeyRows(
        store,
        {{u"Open Launcher"_s,
          u"Opens the launcher's search"_s,
          HotkeyChangeFlow(store, &SettingsRecord::launcherHotkey, callbacks.onLauncherComboChange,
                           HotkeyChangeFlow::couldNotBindNote),
          {}},
         {u"Open Claude"_s,
          u"Opens that search in Claude mode"_s,
          HotkeyChangeFlow(store, &SettingsRecord::claudeHotkey, callbacks.onClaudeComboChange,
                           HotkeyChangeFlow::couldNotBindNote),
          {}},
         {u"Toggle Focus"_s,
          u"Focuses the current app; again turns it off"_s,
          HotkeyChangeFlow(store, &SettingsRecord::focusHotkey, callbacks.onFocusComboChange,
                           HotkeyChangeFlow::couldNotBindNote),
          {}}},
        parent);
}

HotkeyRows::HotkeyRows(SettingsStore& store, std::vector<Row> rows, QObject* parent)
    : QAbstractListModel(parent)
    , m_rows(std::move(rows)) {
    // The combinations show the settings as they stand, changed anywhere.
    connect(&store, &SettingsStore::recordChanged, this, [this] {
        // With three rows this covers rows 0 to 2. NoteRole is left out because a record change
        // alters no note.
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {ComboRole, IsDefaultRole});
    });
}

int HotkeyRows::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant HotkeyRows::data(const QModelIndex& index, int role) const {
    // Also turns away an index that belongs to another model, so the row used below is within
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[size_t(index.row())];
    switch (role) {
    case TitleRole:
        return row.title;
    case SubtitleRole:
        return row.subtitle;
    case ComboRole:
        return QVariant::fromValue(row.flow.current());
    case IsDefaultRole:
        return row.flow.isDefault();
    case NoteRole:
        return row.note;
    default:
        return {};
    }
}

QHash<int, QByteArray> HotkeyRows::roleNames() const {
    return {{TitleRole, "title"},
            {SubtitleRole, "subtitle"},
            {ComboRole, "combo"},
            {IsDefaultRole, "isDefault"},
            {NoteRole, "note"}};
}

void HotkeyRows::record(int row, const KeyCombo& combo) {
    if (row < 0 || row >= rowCount())
        return;
    // The flow has stored the combination and tried to bind it before setNote runs; an empty
    // answer wipes the note of an earlier refusal.
    setNote(row, m_rows[size_t(row)].flow.change(combo));
}

void HotkeyRows::reset(int row) {
    if (row < 0 || row >= rowCount())
        return;
    setNote(row, m_rows[size_t(row)].flow.reset());
}

void HotkeyRows::clearNotes() {
    for (int row = 0; row < rowCount(); ++row)
        setNote(row, {});
}

QString HotkeyRows::note(int row) const {
    return row >= 0 && row < rowCount() ? m_rows[size_t(row)].note : QString();
}

void HotkeyRows::setNote(int row, const QString& note) {
    Row& changed = m_rows[size_t(row)];
    // An unchanged note sends no signal, so clearNotes is silent for rows that have none.
    if (changed.note == note)
        return;
    changed.note = note;
    Q_EMIT dataChanged(index(row), index(row), {NoteRole});
}

} // namespace Orv
