// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Reminders/DateDetector.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Orv {

// How a typed text becomes a reminder: the phrase that asks for one, the
// due date read from the rest, and the title left. Pure; any thread.

/// A reminder read from a text.
struct ParsedReminder {
    QString title;
    std::optional<QDateTime> dueDate;

    friend bool operator==(const ParsedReminder&, const ParsedReminder&) = default;
};

/// Finds the date phrases of a text, in text order; a null one finds none.
using DatePhrases = std::function<QList<DateMatch>(const QString& text)>;

/// The phrases that begin a reminder at the root, each ending in one space,
/// the longer of each family first.
extern const QStringList reminderTriggerPrefixes;

/// What follows the first trigger phrase that `text` begins with, in any
/// letter case: as many characters as the phrase has are dropped from the
/// text as typed, and spaces and tabs (not line breaks) trimmed from both
/// ends. None when no phrase begins it.
std::optional<QString> parseReminderPrefix(const QString& text);

/// The due date of the first phrase `phrases` finds in `text`, and the title
/// left once every phrase is cut out (from the last back) and cleaned.
ParsedReminder extractDueDate(const QString& text, const DatePhrases& phrases);

/// `text` as a reminder keeps it: cut at a NUL, without control characters
/// other than white space, without one connector word at its end ("on",
/// "at", "by", "para", "el", "a las", in any case, with the spaces after
/// it), every run of white space (line breaks too) made one space, and white
/// space and punctuation trimmed from both ends. What the add row shows is
/// what the calendar file gives back.
QString cleanReminderTitle(const QString& text);

} // namespace Orv
