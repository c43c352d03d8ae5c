// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Contacts/Launcher/OpenContactLinkCommand.h"

#include "PersonalInfo/PersonalInfoLogging.h"
#include "Platform/ApplicationLauncher.h"
#include "Platform/UserEventTime.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Turns an address or number from a card into a "mailto:", "tel:" or "sms:" link and hands it to
// the desktop's opener. perform runs performReportingFailure and drops its message; the latter
// takes the text out of the argument, asks linkFor for the link, then either reports the failure
// or waits for the launcher. For a number, linkFor first has numberParts split off an extension,
// so that its digits are not mixed with the number's. The kind given at construction decides the
// id, the title, the link's scheme and the failure text.
CommandID idFor(OpenContactLinkCommand::Kind kind) {
    switch (kind) {
    case OpenContactLinkCommand::Kind::Email:
        return "orv.contacts.email";
    case OpenContactLinkCommand::Kind::Call:
        return "orv.contacts.call";
    case OpenContactLinkCommand::Kind::Message:
        break;
    }
    return "orv.contacts.message";
}

// What would end the address or add to the link in a mail client.
bool isUnsafeInAddress(QChar c) {
    return c == u'?' || c == u'&' || c == u'#' || c.isSpace() ||
           c.category() == QChar::Other_Control;
}

// Only 0 to 9 count: QChar::isDigit would also accept the digits of other scripts, which would
// then end up in the link.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Both parts are views into the caller's text and must not outlive it.
struct NumberParts {
    QStringView number;
    QStringView extension;
};

// A written number and the extension at its end: "+1-555-0100 ext. 12" (how
// a card's extension reads), "ext 12", "extension 12", "x12". Read from the
// end, so a long text costs one pass.
NumberParts numberParts(QStringView text) {
    const QStringView trimmed = text.trimmed();
    qsizetype digitsStart = trimmed.size();
    while (digitsStart > 0 && isAsciiDigit(trimmed[digitsStart - 1]))
        --digitsStart;
    // A text that does not end in a digit has no extension to split off and is returned whole.
    if (digitsStart == trimmed.size())
        return {text, {}};
    const QStringView before = trimmed.first(digitsStart).trimmed();
    // The mark has to stand right before the last digits. For "+1-555-0100 ext. 12", `before` is
    // "+1-555-0100 ext.", which leaves the number "+1-555-0100 " and the extension "12".
    for (const QStringView mark : {u"extension", u"ext.", u"ext", u"x"}) {
        if (!before.endsWith(mark, Qt::CaseInsensitive))
            continue;
        const QStringView number = before.chopped(mark.size());
        // A mark with no digit before it is no extension: "x12" alone comes back whole, and
        // linkFor then dials 12.
        if (std::ranges::any_of(number, isAsciiDigit))
            return {number, trimmed.sliced(digitsStart)};
    }
    return {text, {}};
}

} // namespace

OpenContactLinkCommand::OpenContactLinkCommand(Kind kind, ApplicationLauncher& launcher,
                                               const UserEventTime& eventTime)
    : Command(idFor(kind))
    , m_kind(kind)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QString OpenContactLinkCommand::title() const {
    switch (m_kind) {
    case Kind::Email:
        return u"Email Contact"_s;
    case Kind::Call:
        return u"Call Contact"_s;
    case Kind::Message:
        break;
    }
    return u"Message Contact"_s;
}

std::optional<QUrl> OpenContactLinkCommand::linkFor(Kind kind, const QString& text) {
    if (kind == Kind::Email) {
        if (text.isEmpty() || std::ranges::any_of(text, isUnsafeInAddress))
            return std::nullopt;
        QUrl link;
        link.setScheme(u"mailto"_s);
        // DecodedMode takes a percent sign literally and encodes it, so "%3F" in the text becomes
        // "%253F" and cannot turn into a "?" in the link.
        link.setPath(text, QUrl::DecodedMode);
        if (!link.isValid())
            return std::nullopt;
        return link;
    }
    const NumberParts parts = numberParts(text);
    QString number;
    for (QChar c : parts.number) {
        if (c == u'+' || isAsciiDigit(c))
            number += c;
    }
    if (number.isEmpty())
        return std::nullopt;
    if (kind == Kind::Message)
        return QUrl(u"sms:"_s + number);
    // Dialled as its own part of the link: joined to the number, the
    // extension's digits would dial another number.
    if (!parts.extension.isEmpty()) {
        // "+1-555-0100 ext. 12" gives "tel:+15550100;ext=12".
        number += u";ext="_s;
        number += parts.extension;
    }
    return QUrl(u"tel:"_s + number);
}

QCoro::Task<> OpenContactLinkCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
OpenContactLinkCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    const QString* text = commandArgument<QString>(argument);
    // Without a text the run ends as a success does: no message and no log line.
    if (!text)
        co_return std::nullopt;
    const Kind kind = m_kind;
    const QString couldNotOpen = kind == Kind::Email  ? u"Couldn't open the e-mail link"_s
                                 : kind == Kind::Call ? u"Couldn't open the call link"_s
                                                      : u"Couldn't open the message link"_s;
    const std::optional<QUrl> link = linkFor(kind, *text);
    if (!link) {
        // Never the address or number itself: it is the person's.
        qCWarning(lcContactsLauncher).noquote()
            << (kind == Kind::Email ? u"orv: that e-mail address makes no safe mailto link: "
                                      u"nothing was opened"_s
                                    : u"orv: that number holds no digit: nothing was opened"_s);
        co_return couldNotOpen;
    }
    // Copied: the registry may replace this command while it waits.
    ApplicationLauncher& launcher = m_launcher;
    // The log text given here names only the link's scheme, such as "mailto", and leaves out the
    // address or number.
    QCoro::Task<std::optional<QString>> opening = launcher.openUrlOrSay(
        *link, m_eventTime.lastUserEventTime(), couldNotOpen, lcContactsLauncher(),
        u"orv: the desktop's opener did not open the %1 link"_s.arg(link->scheme()));
    std::optional<QString> failure = co_await std::move(opening);
    co_return failure;
}

} // namespace Orv
