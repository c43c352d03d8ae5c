// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Commands/Command.h"

#include "Core/Matching/GraphemeBoundaries.h"

#include <QStringList>

namespace Orv {

namespace {

// The Unicode Uppercase property: capital letters, and the symbols that have
// a lower-case form and are their own upper case (Ⓐ, Ⅳ).
bool isUppercase(QStringView character) {
    if (QChar::isUpper(character.toUcs4().value(0)))
        return true;
    // Ⓐ and Ⅳ are not letters of the upper-case category that isUpper tests; they pass because
    // lowering changes them and raising does not. A digit is unchanged by lowering, so it starts
    // no word.
    return character.toString().toLower() != character &&
           character.toString().toUpper() == character;
}

} // namespace

QString defaultCommandTitle(const CommandID& id) {
    // Empty pieces are skipped, so "orv.files." yields "files". An id that is empty or only dots
    // has no pieces and is used whole.
    const QStringList pieces = id.value.split(u'.', Qt::SkipEmptyParts);
    const QString name = pieces.isEmpty() ? id.value : pieces.last();

    QStringList words;
    QString word;
    const GraphemeBoundaries characters(name);
    for (qsizetype index = 0; index < characters.count(); ++index) {
        const qsizetype start = characters.start(index);
        const QStringView character =
            QStringView(name).sliced(start, characters.start(index + 1) - start);
        // In "copyPath" the P finds "copy" collected, moves it to the list and starts a new word.
        // The emptiness test keeps a leading capital from adding an empty word.
        if (isUppercase(character) && !word.isEmpty())
            words.append(std::exchange(word, QString()));
        word += character;
    }
    if (!word.isEmpty())
        words.append(word);

    for (QString& each : words) {
        // Words are never empty here, so a first character exists. Its length is measured before
        // raising, which can lengthen it: "ß" becomes "SS".
        const qsizetype firstLength = GraphemeBoundaries(each).start(1);
        each = each.first(firstLength).toUpper() + QStringView(each).sliced(firstLength);
    }
    return words.join(u' ');
}

Command::Command(CommandID id)
    : m_id(std::move(id)) {}

Command::~Command() = default;

QString Command::title() const {
    return defaultCommandTitle(m_id);
}

std::optional<QString> Command::subtitle() const {
    return std::nullopt;
}

bool Command::showsInCommandList() const {
    return true;
}

QCoro::Task<std::optional<QString>>
Command::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    // perform returns nothing, so a command that wants to report a failure must override this
    // method.
    co_await perform(std::move(argument));
    co_return std::nullopt;
}

} // namespace Orv
