// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Contacts/Launcher/ContactResult.h"

#include "Core/Search/DefaultRowData.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Orv {

// Presents one contact as a launcher row: its subtitle, its default action and its further
// actions. Which of them exist depends on the optional e-mail address and number. The row carries
// out nothing itself; it names commands by string id and passes the text to act on as their
// argument, so an id used here must match a registered command.
std::optional<QString> ContactResult::subtitleFor(const ContactMatch& contact) {
    QStringList parts;
    for (const std::optional<QString>* part :
         {&contact.email, &contact.phoneNumber, &contact.organizationName}) {
        if (*part)
            parts << **part;
    }
    if (parts.isEmpty())
        return std::nullopt;
    // A contact with the number 555 and the organisation Acme, but no e-mail address, reads "555 ·
    // Acme".
    return parts.join(u" · "_s);
}

// The base is initialised before the member, so it reads the contact before the move empties it.
// The row's id follows the contact's identifier: "42" becomes "orv.contacts.row.42".
ContactResult::ContactResult(ContactMatch contact)
    : PersonalInfoRowResult(u"orv.contacts.row."_s + contact.identifier, contact.displayName,
                            subtitleFor(contact),
                            ResultIcon::tile(u"person.fill"_s, TileTint::Indigo))
    , m_contact(std::move(contact)) {}

QVariant ContactResult::rowData() const {
    return DefaultRowData::withBadge(u"Contact"_s);
}

// The fields are tested in the same order as in primaryActionTitle; changing one without the other
// would make the title announce a different command.
CommandInvocation ContactResult::primaryInvocation() const {
    if (m_contact.email)
        return {"orv.contacts.email", AnyCommandArgument(*m_contact.email)};
    if (m_contact.phoneNumber)
        return {"orv.contacts.call", AnyCommandArgument(*m_contact.phoneNumber)};
    return {"orv.contacts.openApp", std::nullopt};
}

QString ContactResult::primaryActionTitle() const {
    if (m_contact.email)
        return u"Email"_s;
    if (m_contact.phoneNumber)
        return u"Call"_s;
    return u"Open Contacts"_s;
}

QList<ResultAction> ContactResult::actions() const {
    const std::optional<QString>& email = m_contact.email;
    const std::optional<QString>& phone = m_contact.phoneNumber;
    // Dereferences without a test, so it may be called only inside the presence checks below.
    const auto with = [](const std::optional<QString>& text) {
        return std::optional<AnyCommandArgument>(AnyCommandArgument(*text));
    };
    QList<ResultAction> actions;
    if (email) {
        actions.append(makeAction(u"orv.contacts.action.email"_s, u"Email"_s, u"envelope.fill"_s,
                                  Qt::Key_Return, Qt::NoModifier,
                                  {"orv.contacts.email", with(email)}));
    }
    // Call keeps Ctrl+Return even without an e-mail address, where primaryInvocation already
    // places the call.
    if (phone) {
        actions.append(makeAction(u"orv.contacts.action.call"_s, u"Call"_s, u"phone.fill"_s,
                                  Qt::Key_Return, Qt::ControlModifier,
                                  {"orv.contacts.call", with(phone)}));
        actions.append(makeAction(u"orv.contacts.action.message"_s, u"Message"_s, u"message.fill"_s,
                                  Qt::Key_M, Qt::ControlModifier,
                                  {"orv.contacts.message", with(phone)}));
    }
    // This action and Copy Name need no optional field, so the list holds at least these two.
    actions.append(makeAction(u"orv.contacts.action.openApp"_s, u"Open Contacts"_s,
                              u"person.crop.circle"_s, Qt::Key_O, Qt::ControlModifier,
                              {"orv.contacts.openApp", std::nullopt}));
    actions.append(makeAction(
        u"orv.contacts.action.copyName"_s, u"Copy Name"_s, u"person.text.rectangle"_s, Qt::Key_C,
        Qt::AltModifier, {"orv.contacts.copyName", AnyCommandArgument(m_contact.displayName)}));
    // The three copy actions share the C key and differ only in their modifiers.
    if (email) {
        actions.append(makeAction(u"orv.contacts.action.copyEmail"_s, u"Copy Email"_s,
                                  u"doc.on.doc"_s, Qt::Key_C, Qt::ControlModifier,
                                  {"orv.contacts.copyEmail", with(email)}));
    }
    if (phone) {
        actions.append(makeAction(
            u"orv.contacts.action.copyPhone"_s, u"Copy Number"_s, u"doc.on.doc"_s, Qt::Key_C,
            Qt::ControlModifier | Qt::ShiftModifier, {"orv.contacts.copyPhone", with(phone)}));
    }
    return actions;
}

} // namespace Orv
