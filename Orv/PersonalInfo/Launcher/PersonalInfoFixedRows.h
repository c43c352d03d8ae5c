// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ModeEntryResult.h"
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// What a fixed row of the calendar, contacts or reminders says and runs.
struct FixedRowTexts {
    QString id;
    QString title;
    QString subtitle;
    ResultIcon icon;
    /// What Return runs.
    CommandID command;
};

/// The row at the root that enters a feature's mode on Return or Tab, drawn
/// by the default row.
ModeEntry fixedModeEntry(QString id, QString title, QString subtitle, ResultIcon icon,
                         LauncherMode mode);

/// The row that asks for access to the calendars, reminders or contacts.
/// Whether it keeps the panel up and takes the selection is the feature's.
class AccessRequestResult final : public PersonalInfoRowResult {
public:
    enum class Behaviour {
        /// Stays up and takes the selection when the earlier one is gone.
        KeepsOpen,
        /// Stays up, but takes the selection only as any row does.
        KeepsOpenUnselected,
        /// As any row.
        Plain,
    };

    AccessRequestResult(FixedRowTexts texts, Behaviour behaviour);
    CommandInvocation primaryInvocation() const override { return {m_command, std::nullopt}; }
    /// "Grant Access".
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return m_behaviour != Behaviour::Plain; }
    bool prefersSelection() const override { return m_behaviour == Behaviour::KeepsOpen; }

private:
    CommandID m_command;
    Behaviour m_behaviour;
};

} // namespace Orv
