// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Extensions/ExtensionToggle.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Supplies the fixed table of provider switches, each with its id, title, one-line detail and
// symbol name. Callers get a reference to one shared list, and the order of the rows in the table
// is the order they receive.
const QList<ExtensionToggle>& extensionToggles() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost no copying. The fields are filled by position: id, label, detail,
    // then symbol.
    static const QList<ExtensionToggle> toggles{
        {u"orv.files"_s, u"Files"_s, u"File search (plocate)"_s, u"doc"_s},
        {u"orv.clipboard"_s, u"Clipboard History"_s, u"Recent copies, pin & paste"_s,
         u"doc.on.clipboard"_s},
        {u"orv.calendar"_s, u"Calendar"_s, u"Agenda and join-meeting"_s, u"calendar"_s},
        {u"orv.contacts"_s, u"Contacts"_s, u"Search people"_s, u"person.crop.circle"_s},
        {u"orv.reminders"_s, u"Reminders"_s, u"Add and complete reminders"_s, u"checklist"_s},
        {u"orv.windowSwitcher"_s, u"Window Switcher"_s, u"Jump to any open window"_s,
         u"macwindow.on.rectangle"_s},
        {u"orv.windows"_s, u"Window Management"_s, u"Tile, halve, move windows"_s,
         u"rectangle.split.2x1"_s},
        {u"orv.processes"_s, u"Quit / Kill Apps"_s, u"Force-quit running apps"_s,
         u"xmark.octagon"_s},
        {u"orv.network"_s, u"Network"_s, u"Wi-Fi toggle & settings"_s, u"wifi"_s},
        {u"orv.system"_s, u"System Commands"_s, u"Sleep, lock, dark mode\u2026"_s, u"switch.2"_s},
        {u"orv.snippets"_s, u"Snippets"_s, u"Reusable text expansions"_s, u"text.badge.plus"_s},
        {u"orv.quicklinks"_s, u"Quicklinks"_s, u"Custom URL templates"_s, u"link"_s},
    };
    return toggles;
}

} // namespace Orv
