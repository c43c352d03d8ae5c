// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Search/ClipboardEntryResult.h"

#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Storage/Json.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Presents one history entry to the result list as texts, an icon, commands and typed row values.
// The entry is copied at construction, so the pin labels and row values describe that moment, and
// a later change shows only through a new result. Commands carry the entry's id, not its content.
// The initializers rely on the members' declaration order: m_idText reads m_entry, and m_id reads
// m_idText.
ClipboardEntryResult::ClipboardEntryResult(ClipboardEntry entry, QString title)
    : m_entry(std::move(entry))
    , m_title(std::move(title))
    , m_idText(Json::uuidText(m_entry.id))
    , m_id(u"orv.clipboard.row."_s + m_idText) {}

QString ClipboardEntryResult::kindTitle(ClipboardEntry::Kind kind) {
    switch (kind) {
    case ClipboardEntry::Kind::Text:
        return u"Text"_s;
    case ClipboardEntry::Kind::FileURL:
        return u"File"_s;
    case ClipboardEntry::Kind::Image:
        // Image shares the return after the switch, which gives the function a value on every
        // path. With no default case, compilers can warn when a new kind is not handled here.
        break;
    }
    return u"Image"_s;
}

QString ClipboardEntryResult::id() const {
    return m_id;
}

QString ClipboardEntryResult::title() const {
    return m_title;
}

std::optional<QString> ClipboardEntryResult::subtitle() const {
    return kindTitle(m_entry.kind);
}

ResultIcon ClipboardEntryResult::icon() const {
    switch (m_entry.kind) {
    case ClipboardEntry::Kind::Text:
        return ResultIcon::systemSymbol(u"text.alignleft"_s);
    case ClipboardEntry::Kind::FileURL:
        return ResultIcon::systemSymbol(u"doc"_s);
    case ClipboardEntry::Kind::Image:
        break;
    }
    return ResultIcon::systemSymbol(u"photo"_s);
}

CommandInvocation ClipboardEntryResult::primaryInvocation() const {
    // The same command and argument as the Paste action in actions(); change both together, or the
    // row's primary action and its listed Return action will differ.
    return {CommandID(u"orv.clipboard.paste"_s), AnyCommandArgument(m_entry.id)};
}

QString ClipboardEntryResult::primaryActionTitle() const {
    return u"Paste"_s;
}

QList<ResultAction> ClipboardEntryResult::actions() const {
    const AnyCommandArgument argument(m_entry.id);
    const Qt::KeyboardModifiers commandShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Pinning and unpinning send the same command with the same argument. Only the title, symbol
    // and done message follow this flag: a pinned entry offers "Unpin" with "pin.slash" and then
    // "Unpinned".
    const bool pinned = m_entry.pinned;
    return {
        {u"orv.clipboard.action.paste"_s,
         u"Paste"_s,
         u"arrow.down.doc"_s,
         Qt::Key_Return,
         {},
         {CommandID(u"orv.clipboard.paste"_s), argument},
         false,
         std::nullopt},
        {u"orv.clipboard.action.copy"_s,
         u"Copy"_s,
         u"doc.on.doc"_s,
         Qt::Key_C,
         commandShift,
         {CommandID(u"orv.clipboard.copy"_s), argument},
         false,
         u"Copied"_s},
        {u"orv.clipboard.action.pin"_s,
         pinned ? u"Unpin"_s : u"Pin"_s,
         pinned ? u"pin.slash"_s : u"pin"_s,
         Qt::Key_P,
         commandShift,
         {CommandID(u"orv.clipboard.pin"_s), argument},
         false,
         pinned ? u"Unpinned"_s : u"Pinned"_s},
        {u"orv.clipboard.action.delete"_s,
         u"Delete"_s,
         u"trash"_s,
         Qt::Key_Backspace,
         Qt::ControlModifier,
         {CommandID(u"orv.clipboard.delete"_s), argument},
         false,
         std::nullopt},
    };
}

std::optional<QString> ClipboardEntryResult::rendererKey() const {
    // ClipboardRowValues compares a result's key with this same constant; with any other key it
    // would draw the row empty.
    return QString(ClipboardSearchProvider::rowRendererKey);
}

QVariant ClipboardEntryResult::rowData() const {
    // The kind decides which field is filled, so the content of a text entry is never passed on as
    // a path. A file without text or an image without a name gives an empty string.
    const bool isFile = m_entry.kind == ClipboardEntry::Kind::FileURL;
    const bool isImage = m_entry.kind == ClipboardEntry::Kind::Image;
    return QVariant::fromValue(ClipboardEntryRowData{
        .entryKind = QString(ClipboardEntry::kindName(m_entry.kind)),
        .path = isFile ? m_entry.text.value_or(QString()) : QString(),
        .imageName = isImage ? m_entry.imageRelativePath.value_or(QString()) : QString(),
        .pinned = m_entry.pinned,
        .createdAt = m_entry.createdAt,
    });
}

double ClipboardEntryResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

bool ClipboardEntryResult::ranksByUsage() const {
    return false;
}

} // namespace Orv
