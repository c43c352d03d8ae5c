// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/SymbolTable.h"

#include <algorithm>
#include <iterator>

namespace Orv {

namespace {

// Turns a symbol name into either a theme icon name or the resource path of a bundled SVG, using a
// constant array and a binary search. A lookup goes through `find`, which returns the matching row
// or null, and `source` then reads the first character of the row's picture to decide which field
// of `SymbolSource` to fill. The search relies on the rows staying in order, so a new row has to
// go in its sorted place. Nothing here changes after start-up, and no icon or file is opened or
// checked for existence.
struct Entry {
    const char16_t* name;
    // A freedesktop icon name, or "@file" for Orv's own drawing symbols/file.svg.
    const char16_t* picture;
};

// Sorted by name; the closest icon of the Adwaita set where it has one.
constexpr Entry entries[] = {
    {u"accessibility", u"preferences-desktop-accessibility"},
    {u"antenna.radiowaves.left.and.right", u"network-wireless"},
    {u"app.badge", u"@app.badge"},
    {u"app.dashed", u"@app.dashed"},
    {u"arrow.clockwise", u"view-refresh"},
    {u"arrow.counterclockwise", u"edit-undo"},
    {u"arrow.down", u"go-down"},
    {u"arrow.down.circle", u"folder-download"},
    {u"arrow.down.circle.fill", u"folder-download"},
    {u"arrow.down.doc", u"document-save"},
    {u"arrow.right.circle.fill", u"go-next"},
    {u"arrow.triangle.2.circlepath", u"emblem-synchronizing"},
    {u"arrow.up.circle", u"go-up"},
    {u"arrow.up.circle.fill", u"go-up"},
    {u"arrow.up.left.and.arrow.down.right", u"view-fullscreen"},
    {u"arrow.up.right", u"go-jump"},
    {u"arrow.up.right.square", u"send-to"},
    {u"bold", u"format-text-bold"},
    {u"book", u"accessories-dictionary"},
    {u"brain", u"@brain"},
    {u"bubble.left.and.bubble.right", u"chat-message-new"},
    {u"calendar", u"x-office-calendar"},
    {u"calendar.badge.clock", u"appointment-soon"},
    {u"calendar.badge.exclamationmark", u"appointment-missed"},
    {u"calendar.badge.minus", u"task-past-due"},
    {u"calendar.badge.plus", u"appointment-new"},
    {u"checklist", u"checkbox-checked"},
    {u"checkmark", u"object-select"},
    {u"checkmark.circle", u"emblem-ok"},
    {u"checkmark.circle.fill", u"emblem-default"},
    {u"checkmark.seal.fill", u"security-high"},
    {u"chevron.down", u"pan-down"},
    {u"chevron.left.forwardslash.chevron.right", u"@chevron.left.forwardslash.chevron.right"},
    {u"chevron.up", u"pan-up"},
    {u"circle", u"@circle"},
    {u"circle.dotted", u"@circle.dotted"},
    {u"circle.fill", u"@circle.fill"},
    {u"circle.lefthalf.filled", u"@circle.lefthalf.filled"},
    {u"clock", u"preferences-system-time"},
    {u"clock.arrow.circlepath", u"document-open-recent"},
    {u"cloud.fill", u"weather-overcast"},
    {u"command", u"preferences-desktop-keyboard-shortcuts"},
    {u"cpu", u"@cpu"},
    {u"creditcard", u"@creditcard"},
    {u"doc", u"text-x-generic"},
    {u"doc.on.clipboard", u"edit-paste"},
    {u"doc.on.clipboard.fill", u"edit-paste"},
    {u"doc.on.doc", u"edit-copy"},
    {u"doc.text", u"text-x-generic"},
    {u"doc.text.fill", u"x-office-document"},
    {u"drop.fill", u"@drop.fill"},
    {u"eject.fill", u"media-eject"},
    {u"envelope.fill", u"mail-unread"},
    {u"exclamationmark.octagon", u"dialog-error"},
    {u"exclamationmark.triangle.fill", u"dialog-warning"},
    {u"eye.fill", u"view-reveal"},
    {u"flame.fill", u"@flame.fill"},
    {u"folder", u"folder"},
    {u"folder.fill.badge.questionmark", u"folder-saved-search"},
    {u"gearshape", u"emblem-system"},
    {u"gearshape.fill", u"emblem-system"},
    {u"globe", u"web-browser"},
    {u"hand.raised", u"preferences-system-privacy"},
    {u"hourglass", u"@hourglass"},
    {u"internaldrive", u"drive-harddisk"},
    {u"italic", u"format-text-italic"},
    {u"keyboard", u"input-keyboard"},
    {u"leaf.fill", u"@leaf.fill"},
    {u"link", u"insert-link"},
    {u"list.bullet", u"view-list-bullet"},
    {u"list.number", u"view-list-ordered"},
    {u"lock.fill", u"system-lock-screen"},
    {u"macwindow", u"focus-windows"},
    {u"macwindow.on.rectangle", u"view-dual"},
    {u"magnifyingglass", u"system-search"},
    {u"mappin.and.ellipse", u"mark-location"},
    {u"message.fill", u"chat-message-new"},
    {u"moon.zzz.fill", u"weather-clear-night"},
    {u"pencil", u"document-edit"},
    {u"pencil.and.list.clipboard", u"accessories-text-editor"},
    {u"person", u"avatar-default"},
    {u"person.crop.circle", u"avatar-default"},
    {u"person.crop.circle.badge.checkmark", u"user-available"},
    {u"person.crop.circle.badge.questionmark", u"user-status-pending"},
    {u"person.fill", u"avatar-default"},
    {u"person.text.rectangle", u"x-office-address-book"},
    {u"phone.fill", u"call-start"},
    {u"photo", u"image-x-generic"},
    {u"pin", u"view-pin"},
    {u"pin.fill", u"view-pin"},
    {u"pin.slash", u"@pin.slash"},
    {u"plus", u"list-add"},
    {u"plus.circle.fill", u"list-add"},
    {u"power", u"system-shutdown"},
    {u"puzzlepiece.extension", u"application-x-addon"},
    {u"questionmark.app", u"@questionmark.app"},
    {u"rectangle.bottomhalf.filled", u"@rectangle.bottomhalf.filled"},
    {u"rectangle.center.inset.filled", u"@rectangle.center.inset.filled"},
    {u"rectangle.inset.bottomleft.filled", u"@rectangle.inset.bottomleft.filled"},
    {u"rectangle.inset.bottomright.filled", u"@rectangle.inset.bottomright.filled"},
    {u"rectangle.inset.filled.on.rectangle", u"applets-screenshooter"},
    {u"rectangle.inset.topleft.filled", u"@rectangle.inset.topleft.filled"},
    {u"rectangle.inset.topright.filled", u"@rectangle.inset.topright.filled"},
    {u"rectangle.lefthalf.filled", u"@rectangle.lefthalf.filled"},
    {u"rectangle.on.rectangle.angled", u"video-joined-displays"},
    {u"rectangle.portrait.and.arrow.right", u"system-log-out"},
    {u"rectangle.righthalf.filled", u"@rectangle.righthalf.filled"},
    {u"rectangle.split.2x1", u"@rectangle.split.2x1"},
    {u"rectangle.split.3x1", u"@rectangle.split.3x1"},
    {u"rectangle.tophalf.filled", u"@rectangle.tophalf.filled"},
    {u"scope", u"find-location"},
    {u"slider.horizontal.3", u"preferences-other"},
    {u"sparkle", u"@sparkle"},
    {u"sparkles", u"@sparkles"},
    {u"square.and.pencil", u"document-edit"},
    {u"square.stack.3d.up.fill", u"view-app-grid"},
    {u"stop.circle", u"media-playback-stop"},
    {u"strikethrough", u"format-text-strikethrough"},
    {u"switch.2", u"@switch.2"},
    {u"terminal", u"utilities-terminal"},
    {u"terminal.fill", u"utilities-terminal"},
    {u"text.alignleft", u"format-justify-left"},
    {u"text.badge.plus", u"insert-text"},
    {u"text.cursor", u"insert-text"},
    {u"trash", u"user-trash"},
    {u"trash.fill", u"user-trash-full"},
    {u"tray", u"mail-read"},
    {u"video.fill", u"camera-video"},
    {u"video.slash.fill", u"camera-disabled"},
    {u"waveform", u"@waveform"},
    {u"wifi", u"network-wireless"},
    {u"wifi.slash", u"network-wireless-disabled"},
    {u"wrench.adjustable", u"applications-engineering"},
    {u"wrench.and.screwdriver", u"applications-engineering"},
    {u"xmark", u"window-close"},
    {u"xmark.app.fill", u"application-exit"},
    {u"xmark.circle", u"window-close"},
    {u"xmark.circle.fill", u"window-close"},
    {u"xmark.octagon", u"process-stop"},
};

// Ends in a slash because file names are appended to it directly. The `:/` form is a path for
// classes such as QFile; a QML URL to the same resource starts with `qrc:/`. Static objects in
// other source files may be built before this one, so their constructors must not call functions
// that use it.
const QString bundledFolder = QStringLiteral(":/qt/qml/Orv/ViewKit/symbols/");

// Returns a pointer into the constant array, so it stays valid and must not be deleted. Null means
// that no row has exactly this name.
const Entry* find(QStringView name) {
    // Finds the first row whose name is not less than the key. A row out of order can make this
    // miss names that are in the table, with no error to show for it.
    const auto* found = std::lower_bound(std::begin(entries), std::end(entries), name,
                                         [](const Entry& entry, QStringView key) {
                                             // Compares UTF-16 code units, with case and without
                                             // regard to locale, so the rows must be sorted the
                                             // same way. A dot comes before letters and digits,
                                             // and a prefix before the longer name: "pin",
                                             // "pin.fill", "pin.slash", "plus".
                                             return QStringView(entry.name).compare(key) < 0;
                                         });
    // The end test must come first, as there is no row to read there. The search gives a position
    // even for an unknown name: "arrow.up" lands on "arrow.up.circle", and an empty name on
    // "accessibility", so the names must still be compared.
    if (found == std::end(entries) || QStringView(found->name) != name)
        return nullptr;
    return found;
}

} // namespace

std::optional<SymbolSource> SymbolTable::source(QStringView name) {
    const Entry* entry = find(name);
    // An unknown name is an ordinary result; the caller can then use `unknownSymbolFile`.
    if (!entry)
        return std::nullopt;
    const QStringView picture(entry->picture);
    // The "@" is cut off and the rest becomes the file name, dots included: "@app.badge" gives
    // ":/qt/qml/Orv/ViewKit/symbols/app.badge.svg". The file is named by the picture column, not
    // by the name looked up.
    if (picture.startsWith(u'@'))
        return SymbolSource{{}, bundledFolder + picture.mid(1) + QStringLiteral(".svg")};
    // The theme name is passed on as written in the table, without a "-symbolic" ending:
    // "doc.on.doc" gives "edit-copy".
    return SymbolSource{picture.toString(), {}};
}

// Kept apart from the table: "unknown" is not a row, so `source` finds nothing for it and `names`
// does not list it.
QString SymbolTable::unknownSymbolFile() {
    return bundledFolder + QStringLiteral("unknown.svg");
}

// Builds a new list on each call and does no sorting of its own: the order is that of the rows.
// Names that share a picture, such as "pin" and "pin.fill", are listed separately.
QStringList SymbolTable::names() {
    QStringList names;
    for (const Entry& entry : entries)
        names << QString::fromUtf16(entry.name);
    return names;
}

} // namespace Orv
