// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Quicklinks/OpenQuicklinkCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/UserEventTime.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkInvocation.h"
#include "TextExpansion/TextExpansionLogging.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// What the typed text becomes in "{argument}": the characters a URL's query
// allows stay, every other byte of its UTF-8 is escaped.
QString encodedArgument(const std::optional<QString>& argument) {
    if (!argument)
        return {};
    return QString::fromLatin1(QUrl::toPercentEncoding(*argument, "!$&'()*+,/:;=?@"));
}

// Why `url` must not be opened; none when it is a web address.
std::optional<QString> refusal(const QUrl& url) {
    if (!url.isValid())
        return u"does not make a valid address"_s;
    const QString scheme = url.scheme();
    if (scheme != u"http" && scheme != u"https") {
        return scheme.isEmpty() ? u"makes an address without a scheme"_s
                                : u"makes a \"%1\" address; only http and https open"_s.arg(scheme);
    }
    if (url.host().isEmpty())
        return u"makes an address without a host"_s;
    return std::nullopt;
}

} // namespace

OpenQuicklinkCommand::OpenQuicklinkCommand(PlaceholderExpander& placeholders,
                                           ApplicationLauncher& launcher,
                                           const UserEventTime& eventTime)
    : Command("orv.quicklinks.open")
    , m_placeholders(placeholders)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QString OpenQuicklinkCommand::title() const {
    return u"Open Quicklink"_s;
}

std::optional<QString> OpenQuicklinkCommand::subtitle() const {
    return u"Resolve a parameterised URL and open it in the default browser"_s;
}

bool OpenQuicklinkCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> OpenQuicklinkCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
OpenQuicklinkCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    const auto* found = commandArgument<QuicklinkInvocation>(argument);
    if (!found)
        co_return std::nullopt;
    const QuicklinkInvocation invocation = *found;
    const QString couldNotOpen = u"Couldn't open "_s + invocation.link.name;
    // Copied: the registry may replace this command while it waits.
    ApplicationLauncher& launcher = m_launcher;
    const UserEventTime& eventTime = m_eventTime;
    QString text = invocation.link.urlTemplate;
    text.replace(u"{argument}"_s, encodedArgument(invocation.argument));
    auto expanded = m_placeholders.expandPlaceholders(text, invocation.argument);
    // Awaited on its own line: g++ 12 mishandles temporaries beside a co_await.
    const QString address = co_await std::move(expanded);
    const QUrl url(address, QUrl::TolerantMode);
    // The scheme is the only part of the address that may be told: the rest
    // can hold what the user typed or copied.
    if (const std::optional<QString> reason = refusal(url)) {
        qCWarning(lcTextExpansion).noquote()
            << u"orv: quicklink \"%1\" not opened: it %2"_s.arg(invocation.link.name, *reason);
        co_return couldNotOpen;
    }
    QCoro::Task<std::optional<QString>> opening = launcher.openUrlOrSay(
        url, eventTime.lastUserEventTime(), couldNotOpen, lcTextExpansion(),
        u"orv: quicklink \"%1\": the desktop's opener did not open its address"_s.arg(
            invocation.link.name));
    std::optional<QString> failure = co_await std::move(opening);
    co_return failure;
}

} // namespace Orv
