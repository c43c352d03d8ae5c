// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Reminders/Launcher/ReminderParsing.h"

#include "Core/Matching/GraphemeBoundaries.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Turns typed text into a reminder in three steps: `parseReminderPrefix` strips the trigger
// phrase, `extractDueDate` takes the first date and cuts the date phrases out, and
// `cleanReminderTitle` tidies what is left. The second calls the third on both its paths, so a
// title is cleaned with or without a date finder.
bool isSpaceOrTab(QChar character) {
    return character == u' ' || character == u'\t';
}

bool isTrimmedFromTitle(char32_t codePoint) {
    return QChar::isSpace(codePoint) || QChar::isPunct(codePoint);
}

} // namespace

// The first match wins, so the order counts: with "remind me " ahead of "remind me to ", the text
// "remind me to call" would leave "to call".
const QStringList reminderTriggerPrefixes{u"remind me to "_s, u"remind me "_s, u"remind "_s,
                                          u"add reminder to "_s, u"add reminder "_s};

std::optional<QString> parseReminderPrefix(const QString& text) {
    const QString lowered = text.toLower();
    for (const QString& prefix : reminderTriggerPrefixes) {
        if (!lowered.startsWith(prefix))
            continue;
        const GraphemeBoundaries characters(text);
        // An empty string, unlike none, tells the caller that a phrase was typed with nothing
        // after it.
        if (characters.count() <= prefix.size())
            return QString();
        // The phrases are ASCII, so their size is also their count of characters; `start` turns
        // that count into an index of the typed text.
        qsizetype from = characters.start(prefix.size());
        qsizetype to = text.size();
        while (from < to && isSpaceOrTab(text.at(from)))
            ++from;
        while (to > from && isSpaceOrTab(text.at(to - 1)))
            --to;
        return text.sliced(from, to - from);
    }
    return std::nullopt;
}

ParsedReminder extractDueDate(const QString& text, const DatePhrases& phrases) {
    if (!phrases)
        return {cleanReminderTitle(text), std::nullopt};
    const QList<DateMatch> found = phrases(text);
    ParsedReminder parsed;
    if (!found.isEmpty())
        parsed.dueDate = found.first().instant;
    // From the last back, so the earlier ranges still point where they did.
    QString left = text;
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        // A range that does not fit what is left is skipped and its words stay in the title; if it
        // is the first match, its date still counts.
        if (it->start < 0 || it->length < 0 || it->start + it->length > left.size())
            continue;
        left.remove(it->start, it->length);
    }
    parsed.title = cleanReminderTitle(left);
    return parsed;
}

QString cleanReminderTitle(const QString& text) {
    static const QRegularExpression connector(u"(?i)\\b(on|at|by|para|el|a las)\\s*$"_s,
                                              QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression whiteSpace(u"\\s+"_s,
                                               QRegularExpression::UseUnicodePropertiesOption);
    // What a calendar file keeps of a title: nothing after a NUL, no
    // control characters but white space (a line break becomes one space).
    QString cleaned = text.first(text.contains(QChar(0)) ? text.indexOf(QChar(0)) : text.size());
    cleaned.removeIf([](QChar character) {
        return character.category() == QChar::Other_Control && !character.isSpace();
    });
    // A date cut from the end can leave its connector behind: "Call Ana on " becomes "Call Ana "
    // here and loses the space in the trim below. "Button" keeps its "on", as no word begins
    // there.
    cleaned.replace(connector, QString());
    cleaned.replace(whiteSpace, u" "_s);

    // Code points, so a symbol beyond the first plane is judged whole.
    qsizetype from = 0;
    while (from < cleaned.size()) {
        // A lone surrogate is judged by itself; being neither white space nor punctuation, it ends
        // the trim.
        const bool pair = cleaned.at(from).isHighSurrogate() && from + 1 < cleaned.size() &&
                          cleaned.at(from + 1).isLowSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(cleaned.at(from), cleaned.at(from + 1))
                 : cleaned.at(from).unicode();
        if (!isTrimmedFromTitle(codePoint))
            break;
        from += pair ? 2 : 1;
    }
    qsizetype to = cleaned.size();
    // Bounded by `from`, so a text of punctuation alone, such as "?!", ends with both at 2 and
    // gives an empty title.
    while (to > from) {
        const bool pair = cleaned.at(to - 1).isLowSurrogate() && to - 2 >= from &&
                          cleaned.at(to - 2).isHighSurrogate();
        const char32_t codePoint =
            pair ? QChar::surrogateToUcs4(cleaned.at(to - 2), cleaned.at(to - 1))
                 : cleaned.at(to - 1).unicode();
        if (!isTrimmedFromTitle(codePoint))
            break;
        to -= pair ? 2 : 1;
    }
    return cleaned.sliced(from, to - from);
}

} // namespace Orv
