// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ResultAction.h"
#include "LauncherViews/ResultListModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class Clock;
class ContributionRegistry;
class SearchModel;

/// The search model as the launcher's views see it: its state as notifying
/// properties (values of Core as QML value types), the results as a
/// `ResultListModel`, and invokables that start the model's work and report
/// through `finished` whether the panel should be dismissed.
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

public:
    /// The views' side of `model`; renderer URLs come from `contributions`.
    LauncherSearch(SearchModel& model, const ContributionRegistry& contributions,
                   QObject* parent = nullptr);

    /// See the property.
    ResultListModel* results() { return &m_results; }
    /// The model's clock, which the views time their delays on.
    Clock& clock() const;
    /// See the property.
    QString query() const;
    /// See the property. Starts no search: `scheduleSearch` does.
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
    QString inlineCompletion() const;
    /// See the property.
    QVariantList placeholderHints() const;

    /// Starts a search for the query.
    Q_INVOKABLE void scheduleSearch();
    /// Return: runs the selected result; `finished` follows.
    Q_INVOKABLE void submit();
    /// Runs `action` (a `resultAction` of the selected result); `finished`
    /// follows. Anything else runs nothing.
    Q_INVOKABLE void performAction(const QVariant& action);
    /// Tab: enters a mode from the selected result or the typed text;
    /// answers whether one was entered.
    Q_INVOKABLE bool enterModeFromQuery();
    /// Escape inside a mode: back to the root.
    Q_INVOKABLE void exitMode();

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
    /// A `submit` or `performAction` ended; the panel should hide when
    /// `dismiss` is true.
    void finished(bool dismiss);

private:
    QCoro::Task<> report(QCoro::Task<bool> running);

    SearchModel& m_model;
    ResultListModel m_results;
};

} // namespace Orv
