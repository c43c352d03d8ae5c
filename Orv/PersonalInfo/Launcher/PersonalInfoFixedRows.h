// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// What a fixed row of the calendar, contacts or reminders says and runs.
struct FixedRowTexts {
    /// The type name the default row picks its badge by.
    QString typeName;
    QString id;
    QString title;
    QString subtitle;
    ResultIcon icon;
    /// What Return runs.
    CommandID command;
};

/// A row at the root that enters its feature's mode on Return or Tab; its
/// command is the feature's no-op, never run.
class ModeEntryResult final : public PersonalInfoRowResult {
public:
    ModeEntryResult(FixedRowTexts texts, LauncherMode mode);
    QString typeName() const override { return m_typeName; }
    CommandInvocation primaryInvocation() const override { return {m_command, std::nullopt}; }
    /// "Enter Mode".
    QString primaryActionTitle() const override;
    std::optional<LauncherMode> mode() const override { return m_mode; }

private:
    QString m_typeName;
    CommandID m_command;
    LauncherMode m_mode;
};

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
    QString typeName() const override { return m_typeName; }
    CommandInvocation primaryInvocation() const override { return {m_command, std::nullopt}; }
    /// "Grant Access".
    QString primaryActionTitle() const override;
    bool keepsPanelOpen() const override { return m_behaviour != Behaviour::Plain; }
    bool prefersSelection() const override { return m_behaviour == Behaviour::KeepsOpen; }

private:
    QString m_typeName;
    CommandID m_command;
    Behaviour m_behaviour;
};

} // namespace Orv
