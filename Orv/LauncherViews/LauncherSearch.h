// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ModeChrome.h"
#include "Core/Launcher/ResultAction.h"
#include "LauncherViews/ResultListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class ContributionRegistry;
class SearchModel;

/// The search model as the launcher's views see it: its state as notifying
/// properties (values of Core as QML value types), the results as a
/// `ResultListModel`, and invokables that start the model's work and report
/// through `finished` whether the panel should be dismissed. Every change of
/// the model's query schedules a search; making the face does not.
///
/// One per search model, made by the application and handed to the views as
/// a required property; the model and the registry must outlive it. Main
/// thread only.
class LauncherSearch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the application makes the launcher's search")

    /// The published results, one row each.
    Q_PROPERTY(Orv::ResultListModel* results READ results CONSTANT)
    /// The text of the search field.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// The index of the selected row.
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    /// A search is running.
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    /// The toast on screen, a `launcherToast`; undefined when there is none.
    Q_PROPERTY(QVariant toast READ toast NOTIFY toastChanged)
    /// The current mode, a `launcherMode`; undefined at the root.
    Q_PROPERTY(QVariant currentMode READ currentMode NOTIFY currentModeChanged)
    /// The pasted texts and images, a list of `pastedAttachment`.
    Q_PROPERTY(QVariantList attachments READ attachments NOTIFY attachmentsChanged)
    /// The ghost text after the typed text; empty for none.
    Q_PROPERTY(QString inlineCompletion READ inlineCompletion NOTIFY inlineCompletionChanged)
    /// The hints of the empty search field not used yet, a list of
    /// `searchPlaceholderHint`.
    Q_PROPERTY(QVariantList placeholderHints READ placeholderHints NOTIFY placeholderHintsChanged)
    /// The chrome the current mode's provider registered (its prompt's
    /// caret, the arrows, a bar under the field); null at the root and in a
    /// mode without one.
    Q_PROPERTY(Orv::ModeChrome* modeChrome READ modeChrome NOTIFY modeChromeChanged)

public:
    /// The views' side of `model`; renderer URLs come from `contributions`.
    LauncherSearch(SearchModel& model, const ContributionRegistry& contributions,
                   QObject* parent = nullptr);

    /// See the property.
    ResultListModel* results() { return &m_results; }
    /// See the property.
    QString query() const;
    /// See the property. A change of the text schedules a search.
    void setQuery(const QString& query);
    /// See the property.
    int selected() const;
    /// See the property.
    void setSelected(int index);
    /// See the property.
    bool isSearching() const;
    /// See the property.
    QVariant toast() const;
    /// See the property.
    QVariant currentMode() const;
    /// See the property.
    QVariantList attachments() const;
    /// See the property.
    const QString& inlineCompletion() const { return m_inlineCompletion; }
    /// See the property.
    QVariantList placeholderHints() const;
    /// See the property.
    ModeChrome* modeChrome() const;

    /// The model behind this face.
    SearchModel& model() const { return m_model; }

    /// Starts a search for the query; a change of the query calls it, a
    /// view calls it to run the same query again.
    Q_INVOKABLE void scheduleSearch();
    /// Return: runs the selected result; `finished` follows.
    Q_INVOKABLE void submit();
    /// Runs `action` (a `resultAction` of the selected result); `finished`
    /// follows. Anything else runs nothing.
    Q_INVOKABLE void performAction(const QVariant& action);
    /// Tab: enters a mode from the selected result or the typed text, once
    /// the running search has settled.
    Q_INVOKABLE void enterModeFromQuery();
    /// Escape inside a mode: back to the root.
    Q_INVOKABLE void exitMode();

    /// Runs key binding `index` of the current mode in a task of its own and,
    /// once its command has ended, shows the binding's toast. Each call runs
    /// its own task; an index outside the bindings runs nothing.
    Q_INVOKABLE void runKeyBinding(int index);
    /// A pasted text: the token to insert in its place when it became an
    /// attachment, else undefined (an ordinary paste).
    Q_INVOKABLE QVariant registerPastedText(const QString& text);
    /// A pasted image, as PNG bytes, becomes an attachment.
    Q_INVOKABLE void registerPastedImage(const QByteArray& pngData);
    /// Removes the attachment whose `id` (a `pastedAttachment`'s) is given.
    Q_INVOKABLE void removeAttachment(const QVariant& id);

Q_SIGNALS:
    /// See the property.
    void queryChanged();
    /// See the property.
    void selectedChanged();
    /// See the property.
    void isSearchingChanged();
    /// See the property.
    void toastChanged();
    /// See the property.
    void currentModeChanged();
    /// See the property.
    void attachmentsChanged();
    /// See the property.
    void inlineCompletionChanged();
    /// See the property.
    void placeholderHintsChanged();
    /// See the property; with every assignment of the model's mode.
    void modeChromeChanged();
    /// A `submit` or `performAction` ended; the panel should hide when
    /// `dismiss` is true.
    void finished(bool dismiss);

private:
    QCoro::Task<> report(QCoro::Task<bool> running);
    void followInlineCompletion();

    SearchModel& m_model;
    const ContributionRegistry& m_contributions;
    ResultListModel m_results;
    // The model's completion as of its last change ("" for none).
    QString m_inlineCompletion;
};

} // namespace Orv
