// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopExecLine.h"

namespace Orv {

namespace {

bool isQuotedEscape(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

} // namespace

std::optional<QStringList> splitDesktopExecLine(QStringView exec) {
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size() && isQuotedEscape(exec[i + 1])) {
                argument.append(exec[++i]);
            } else if (c == u'"') {
                quoted = false;
            } else {
                argument.append(c);
            }
            continue;
        }
        if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument) {
                arguments.append(argument);
                argument.clear();
                inArgument = false;
            }
            continue;
        }
        inArgument = true;
        if (c == u'"')
            quoted = true;
        else
            argument.append(c);
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(argument);
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<QString> desktopExecProgram(QStringView exec) {
    const std::optional<QStringList> arguments = splitDesktopExecLine(exec);
    if (!arguments)
        return std::nullopt;
    qsizetype index = 0;
    if (arguments->at(0) == u"env" || arguments->at(0).endsWith(u"/env")) {
        index = 1;
        while (index < arguments->size() && arguments->at(index).contains(u'=') &&
               !arguments->at(index).startsWith(u'='))
            ++index;
        // Options of env itself are not followed: its own date is the best there is.
        if (index == arguments->size() || arguments->at(index).startsWith(u'-'))
            return arguments->at(0);
    }
    return arguments->at(index);
}

} // namespace Orv
