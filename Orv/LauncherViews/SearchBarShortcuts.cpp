// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/SearchBarShortcuts.h"

#include "Core/Search/SearchModel.h"
#include "LauncherViews/LauncherSearch.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace Orv {

namespace {

// Gathers the keys in force from the search model and keeps text editors from taking them. A
// signal from the model leads to `rebuild`, which fills three lists: the entries handed to views,
// the action behind each entry, and the bare combinations. Editors passed to `watch` have their
// events filtered here, and `claims` answers from those combinations and the parent's. The keypad
// modifier is stripped on both the stored and the asked side, so Enter on the keypad matches a
// binding stored for that key without it.
QKeyCombination withoutKeypad(QKeyCombination combination) {
    return QKeyCombination(combination.keyboardModifiers() & ~Qt::KeypadModifier,
                           combination.key());
}

QString portableText(QKeyCombination combination) {
    return QKeySequence(combination).toString(QKeySequence::PortableText);
}

} // namespace

SearchBarShortcuts::SearchBarShortcuts(QObject* parent)
    : QObject(parent) {}

void SearchBarShortcuts::setSearch(LauncherSearch* search) {
    if (search == m_search)
        return;
    // The old model may live on; its signals would otherwise still trigger `rebuild` here.
    if (m_search)
        m_search->model().disconnect(this);
    m_search = search;
    if (search) {
        SearchModel& model = search->model();
        for (const auto changed : {&SearchModel::currentModeChanged, &SearchModel::resultsChanged,
                                   &SearchModel::selectedChanged})
            connect(&model, changed, this, &SearchBarShortcuts::rebuild);
    }
    Q_EMIT searchChanged();
    // The connections report later changes only, so the list is built once now; with a null search
    // this empties it.
    rebuild();
}

void SearchBarShortcuts::setParentShortcuts(const QStringList& sequences) {
    if (sequences == m_parentShortcuts)
        return;
    m_parentShortcuts = sequences;
    m_parentCombinations.clear();
    for (const QString& text : sequences) {
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        // Only the first chord of a sequence counts: "Ctrl+K, Ctrl+C" claims Ctrl+K alone. An
        // empty sequence has no chord to read.
        if (!sequence.isEmpty())
            m_parentCombinations.append(withoutKeypad(sequence[0]));
    }
    Q_EMIT parentShortcutsChanged();
}

bool SearchBarShortcuts::claims(QKeyCombination combination) const {
    const QKeyCombination key = withoutKeypad(combination);
    return m_combinations.contains(key) || m_parentCombinations.contains(key);
}

void SearchBarShortcuts::watch(QObject* editor) {
    if (editor)
        editor->installEventFilter(this);
}

bool SearchBarShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (claims(key->keyCombination())) {
            // Not overridden: the window's shortcut map gets the key.
            key->ignore();
            // Returning true keeps the event from the editor, which could otherwise accept it and
            // take the key as typing.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SearchBarShortcuts::rebuild() {
    QVariantList entries;
    QVariantList actions;
    QList<QKeyCombination> combinations;
    const auto add = [&](QKeyCombination combination, int binding, const QVariant& action) {
        const QKeyCombination key = withoutKeypad(combination);
        // The first taker wins: if a mode binding and an action both use Ctrl+K, the binding,
        // added earlier, keeps it and the action gets no entry.
        if (key.key() == Qt::Key_unknown || combinations.contains(key))
            return;
        combinations.append(key);
        entries.append(QVariantMap{
            {QStringLiteral("sequence"), portableText(key)},
            {QStringLiteral("binding"), binding},
        });
        // Appended together with its entry, even when invalid, so that one index fits both lists.
        actions.append(action);
    };
    if (m_search) {
        const SearchModel& model = m_search->model();
        if (const std::optional<LauncherMode>& mode = model.currentMode()) {
            for (qsizetype index = 0; index < mode->keyBindings.size(); ++index) {
                const LauncherKeyBinding& binding = mode->keyBindings.at(index);
                add(QKeyCombination(binding.modifiers, binding.key), int(index), QVariant());
            }
        }
        const int selected = model.selected();
        if (selected >= 0 && selected < model.results().size()) {
            for (const ResultAction& action : model.results().at(selected)->actions()) {
                if (action.shortcut)
                    add(QKeyCombination(action.modifiers, *action.shortcut), -1,
                        QVariant::fromValue(action));
            }
        }
    }
    m_combinations = combinations;
    // The shortcuts read their action when run: a new list of the same keys
    // would only make them all again (every publish and selection).
    m_actions = actions;
    // Going from one result with a Ctrl+C action to another gives equal entries and no signal, yet
    // `actionAt` already returns the new action.
    if (entries == m_entries)
        return;
    m_entries = entries;
    Q_EMIT entriesChanged();
}

QVariant SearchBarShortcuts::actionAt(int index) const {
    return index >= 0 && index < m_actions.size() ? m_actions.at(index) : QVariant();
}

} // namespace Orv
