// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/System/SystemProvider.h"

#include <memory>

namespace Orv {

using namespace Qt::StringLiterals;

// Answers searches from a table of rows built once at construction and held in memory. A search
// walks the table in order and hands out copies of the rows that match. Only the subtitles change
// afterwards, through `setSubtitle`, which rebuilds the row in place; later searches then show the
// new text.
SystemProvider::SystemProvider()
    : m_actions(standardActions()) {}

// The table order is the order of the answers. The keywords reach what the title lacks: "reboot"
// finds Restart and "usb" finds Eject All Disks. They are written in lower case, as
// `SystemActionResult` expects.
QList<SystemActionResult> SystemProvider::standardActions() {
    return {
        {"orv.system.sleep",
         u"Sleep"_s,
         u"Put the computer to sleep right now"_s,
         u"moon.zzz.fill"_s,
         TileTint::Indigo,
         {u"sleep"_s, u"pmset"_s, u"rest"_s}},
        {"orv.system.lockScreen",
         u"Lock Screen"_s,
         lockScreenSubtitle(std::nullopt),
         u"lock.fill"_s,
         TileTint::Red,
         {u"lock"_s, u"screen"_s, u"secure"_s}},
        {"orv.system.toggleDarkMode",
         u"Toggle Dark Mode"_s,
         u"Flip the system appearance between Light and Dark"_s,
         u"circle.lefthalf.filled"_s,
         TileTint::Purple,
         {u"dark"_s, u"light"_s, u"mode"_s, u"appearance"_s, u"theme"_s}},
        {"orv.system.emptyTrash",
         u"Empty Trash"_s,
         u"Permanently delete every item in the Trash"_s,
         u"trash.fill"_s,
         TileTint::Gray,
         {u"trash"_s, u"empty"_s, u"clean"_s, u"delete"_s}},
        {"orv.system.toggleHiddenFiles",
         u"Toggle Hidden Files"_s,
         u"Show / hide dot-files in the file choosers"_s,
         u"eye.fill"_s,
         TileTint::Cyan,
         {u"hidden"_s, u"dotfiles"_s, u"files"_s, u"show"_s, u"hide"_s}},
        {"orv.system.ejectAll",
         u"Eject All Disks"_s,
         u"Unmount every removable / external volume"_s,
         u"eject.fill"_s,
         TileTint::Teal,
         {u"eject"_s, u"disk"_s, u"drive"_s, u"usb"_s, u"volume"_s, u"unmount"_s}},
        {"orv.system.quitAllApps",
         u"Quit All Apps"_s,
         u"Politely terminate every other running app"_s,
         u"xmark.app.fill"_s,
         TileTint::Red,
         {u"quit"_s, u"all"_s, u"apps"_s, u"close"_s, u"terminate"_s}},
        {"orv.system.restart",
         u"Restart"_s,
         u"Restart the computer (asks each app to quit first)"_s,
         u"arrow.triangle.2.circlepath"_s,
         TileTint::Orange,
         {u"restart"_s, u"reboot"_s}},
        {"orv.system.shutdown",
         u"Shut Down"_s,
         u"Shut the computer down (asks each app to quit first)"_s,
         u"power"_s,
         TileTint::Red,
         {u"shutdown"_s, u"shut"_s, u"down"_s, u"off"_s, u"power"_s}},
        {"orv.system.logOut",
         u"Log Out"_s,
         u"End the current session"_s,
         u"rectangle.portrait.and.arrow.right"_s,
         TileTint::Yellow,
         {u"logout"_s, u"log"_s, u"out"_s, u"signout"_s}},
    };
}

// An id that is not in the table changes nothing.
void SystemProvider::setSubtitle(const CommandID& commandID, const QString& subtitle) {
    for (SystemActionResult& action : m_actions) {
        // The row is built anew from its own title, symbol, tint and keywords, with only the
        // subtitle replaced. It keeps its place in the table, and what finds it stays the same
        // because matching ignores the subtitle.
        if (action.commandID() == commandID)
            action = SystemActionResult(commandID, action.displayTitle(), subtitle,
                                        action.systemImage(), action.tint(), action.keywords());
    }
}

// Used for both the row and the command, so the two read alike. With "Super+L" it gives "Lock
// immediately — same as Super+L"; without a value it gives "Lock immediately".
QString SystemProvider::lockScreenSubtitle(const std::optional<QString>& desktopKeys) {
    const QString subtitle = u"Lock immediately"_s;
    // The explicit `QString` gives both branches the same type even where Qt's `+` yields a string
    // builder.
    return desktopKeys ? QString(subtitle + u" — same as "_s + *desktopKeys) : subtitle;
}

QString SystemProvider::id() const {
    return u"orv.system"_s;
}

int SystemProvider::priority() const {
    return 35;
}

QCoro::Task<SearchResultList> SystemProvider::search(SearchQuery query) {
    SearchResultList results;
    // Stops a blank query before the table is walked, so no row appears until something is typed.
    if (query.matchQuery().isEmpty())
        co_return results;
    // Read as const, so the loop does not detach the list and copy the table when it is shared.
    for (const SystemActionResult& action : std::as_const(m_actions)) {
        // The result is a copy of the row, so one already handed out keeps its subtitle when
        // `setSubtitle` later replaces the row in the table.
        if (action.matches(query))
            results.append(std::make_shared<const SystemActionResult>(action));
    }
    co_return results;
}

} // namespace Orv
