// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopExecLine.h"

namespace Orv {

namespace {

bool isQuotedEscape(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// Where the program is in `arguments`: the first one, or, for the common
// `env NAME=VALUE … program` form, the first after the assignments. Options
// of env itself are not followed: env is then the program.
qsizetype programIndex(const QStringList& arguments) {
    if (arguments.at(0) != u"env" && !arguments.at(0).endsWith(u"/env"))
        return 0;
    qsizetype index = 1;
    while (index < arguments.size() && arguments.at(index).contains(u'=') &&
           !arguments.at(index).startsWith(u'='))
        ++index;
    if (index == arguments.size() || arguments.at(index).startsWith(u'-'))
        return 0;
    return index;
}

// Whether `word` holds a field code; "%%" is a percent sign.
bool holdsFieldCode(QStringView word) {
    for (qsizetype i = 0; i + 1 < word.size(); ++i) {
        if (word[i] != u'%')
            continue;
        if (word[i + 1] != u'%')
            return true;
        ++i;
    }
    return false;
}

} // namespace

std::optional<QStringList> splitDesktopExecLine(QStringView exec) {
    QStringList arguments;
    QString argument;
    bool inArgument = false;
    bool quoted = false;
    bool singleQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (singleQuoted) {
            if (c == u'\'')
                singleQuoted = false;
            else
                argument.append(c);
            continue;
        }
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
        else if (c == u'\'')
            singleQuoted = true;
        else
            argument.append(c);
    }
    if (quoted || singleQuoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(argument);
    if (arguments.isEmpty())
        return std::nullopt;
    // A field code in the program's place would make the program whatever
    // it expands to (the entry's name, its file, "--icon"): malformed.
    if (holdsFieldCode(arguments.at(programIndex(arguments))) || holdsFieldCode(arguments.at(0)))
        return std::nullopt;
    return arguments;
}

std::optional<QString> desktopExecProgram(QStringView exec) {
    const std::optional<QStringList> arguments = splitDesktopExecLine(exec);
    if (!arguments)
        return std::nullopt;
    return arguments->at(programIndex(*arguments));
}

QString quoteDesktopExecArgument(QStringView argument) {
    QString quoted(u'"');
    for (const QChar c : argument) {
        if (isQuotedEscape(c))
            quoted.append(u'\\');
        else if (c == u'%')
            quoted.append(u'%');
        quoted.append(c);
    }
    quoted.append(u'"');
    return quoted;
}

QString escapeDesktopStringValue(QStringView value) {
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            escaped.append(u"\\\\");
            break;
        case u'\n':
            escaped.append(u"\\n");
            break;
        case u'\t':
            escaped.append(u"\\t");
            break;
        case u'\r':
            escaped.append(u"\\r");
            break;
        default:
            escaped.append(c);
        }
    }
    return escaped;
}

} // namespace Orv
