// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Contacts/ContactMatch.h"
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// One contact: Return e-mails the person, else calls them, else opens the
/// address book; its actions call, message, open the address book and copy
/// the name, address and number. The default row draws it with the badge
/// "Contact".
class ContactResult final : public PersonalInfoRowResult {
public:
    explicit ContactResult(ContactMatch contact);
    /// The default row's "Contact" badge.
    QVariant rowData() const override;
    /// "orv.contacts.email" with the address, else "orv.contacts.call" with
    /// the number, else "orv.contacts.openApp".
    CommandInvocation primaryInvocation() const override;
    /// "Email", "Call" or "Open Contacts", as `primaryInvocation`.
    QString primaryActionTitle() const override;
    /// Those of Email (Return), Call (Ctrl+Return), Message (Ctrl+M), Open
    /// Contacts (Ctrl+O), Copy Name (Alt+C), Copy Email (Ctrl+C) and
    /// Copy Number (Ctrl+Shift+C) whose field the contact has.
    QList<ResultAction> actions() const override;

    /// The e-mail address, the number and the organisation, those present,
    /// joined by " · "; none without any.
    static std::optional<QString> subtitleFor(const ContactMatch& contact);

    const ContactMatch& contact() const { return m_contact; }

private:
    ContactMatch m_contact;
};

} // namespace Orv
