// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

#include <QDateTime>

namespace Orv {

/// The row that adds the typed text as a reminder: "Add Reminder: " and the
/// title, its due date or a hint below. Every add row shares the usage key
/// "orv.reminders.add". The default row draws it with the badge "Reminder".
class AddReminderResult final : public PersonalInfoRowResult {
public:
    /// The score of an add row at the root, where its title rarely matches
    /// what was typed ("remind me to …"): high enough to keep it near the top.
    static constexpr double rootScore = 900;

    /// `captured` is the text the row was read from; `staysOpen` is true in
    /// the Reminders mode (the panel stays, the row is scored as any) and
    /// false at the root (the panel hides, the row scores `rootScore`).
    AddReminderResult(QString captured, QString reminderTitle, std::optional<QDateTime> parsedDate,
                      bool staysOpen);

    /// The default row's "Reminder" badge.
    QVariant rowData() const override;
    /// "orv.reminders.add" with an `AddReminderInvocation`.
    CommandInvocation primaryInvocation() const override;
    /// "Add Reminder".
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return m_staysOpen; }
    QString usageKey() const override;
    double score(const SearchQuery& query) const override;

    /// "Due " and the date, or a hint for a text without one.
    static QString subtitleFor(const QString& reminderTitle,
                               const std::optional<QDateTime>& parsedDate);

    const QString& captured() const { return m_captured; }
    const QString& reminderTitle() const { return m_reminderTitle; }
    const std::optional<QDateTime>& parsedDate() const { return m_parsedDate; }

private:
    QString m_captured;
    QString m_reminderTitle;
    std::optional<QDateTime> m_parsedDate;
    bool m_staysOpen;
};

} // namespace Orv
