// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileIndexNoticeResult.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Answers everything the list asks of a row from one stored value, the index's availability, which
// changes only the title and the subtitle. `commandLine()` feeds both the subtitle and the
// invocation's argument, so the text the user reads is the text Return copies.
FileIndexNoticeResult::FileIndexNoticeResult(FileIndex::Availability availability)
    : m_availability(availability) {}

QString FileIndexNoticeResult::commandLine() const {
    // Installing is the package manager's business, which differs between
    // distributions; building the database is the same everywhere.
    return u"sudo updatedb"_s;
}

QString FileIndexNoticeResult::id() const {
    return u"orv.files.indexNotice"_s;
}

QString FileIndexNoticeResult::title() const {
    // Anything but `notInstalled` gets the database wording, here and in the subtitle.
    return m_availability == FileIndex::Availability::notInstalled
               ? u"File search needs plocate"_s
               : u"File search needs a plocate database"_s;
}

std::optional<QString> FileIndexNoticeResult::subtitle() const {
    if (m_availability == FileIndex::Availability::notInstalled)
        return u"Install plocate with your package manager, then run \u201c"_s + commandLine() +
               u"\u201d"_s;
    return u"Run \u201c"_s + commandLine() +
           u"\u201d once; your system keeps it up to date after that"_s;
}

ResultIcon FileIndexNoticeResult::icon() const {
    return ResultIcon::systemSymbol(u"exclamationmark.triangle"_s);
}

CommandInvocation FileIndexNoticeResult::primaryInvocation() const {
    // The id must be one under which a command is registered, and the argument a `QString`, the
    // type the copying command looks for.
    return {"orv.files.copyCommandLine", AnyCommandArgument(commandLine())};
}

QString FileIndexNoticeResult::primaryActionTitle() const {
    return u"Copy Command"_s;
}

bool FileIndexNoticeResult::keepsPanelOpen() const {
    return true;
}

std::optional<QString> FileIndexNoticeResult::confirmationToast() const {
    return u"Copied"_s;
}

// The query is not read, since the row's words need not match it.
double FileIndexNoticeResult::score(const SearchQuery&) const {
    return 1;
}

bool FileIndexNoticeResult::ranksLast() const {
    return true;
}

} // namespace Orv
