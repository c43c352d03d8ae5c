// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardEntry.h"

#include "Core/Formatting/LineBreaks.h"
#include "Core/Matching/GraphemeBoundaries.h"

#include <QHashFunctions>

#include <algorithm>

namespace Orv {

namespace {

constexpr qsizetype titleCharacterLimit = 120;
// A title's characters are looked for in a prefix of this many units first,
// so a long line is not measured whole.
constexpr qsizetype titleSearchWindow = 4096;

// The first `titleCharacterLimit` user-perceived characters of `line`.
QStringView cutToTitleLength(QStringView line) {
    // A character is at least one unit long.
    if (line.size() <= titleCharacterLimit)
        return line;
    // Boundaries inside a prefix are those of the whole line; only the
    // prefix's own end is not one.
    const QStringView window = line.first(std::min(line.size(), titleSearchWindow));
    const GraphemeBoundaries windowBoundaries(window);
    if (windowBoundaries.count() > titleCharacterLimit)
        return line.first(windowBoundaries.start(titleCharacterLimit));
    const GraphemeBoundaries boundaries(line);
    if (boundaries.count() <= titleCharacterLimit)
        return line;
    return line.first(boundaries.start(titleCharacterLimit));
}

QString textTitle(const QString& text) {
    // Only the whole text is trimmed: the first line keeps its trailing spaces.
    const QString trimmed = text.trimmed();
    // After the trim the text begins with no break, so its first piece runs
    // up to the first break (a CR LF pair ends it like a lone break).
    const auto lineEnd = std::find_if(trimmed.cbegin(), trimmed.cend(), isLineBreak);
    const QStringView firstLine = QStringView(trimmed).first(lineEnd - trimmed.cbegin());
    return cutToTitleLength(firstLine).toString();
}

QString fileTitle(QStringView path) {
    if (path.isEmpty())
        return QString();
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == u'/')
        --end;
    if (end == 0)
        return QStringLiteral("/");
    const QStringView withoutSlashes = path.first(end);
    return withoutSlashes.mid(withoutSlashes.lastIndexOf(u'/') + 1).toString();
}

} // namespace

QString ClipboardEntry::displayTitle() const {
    switch (kind) {
    case Kind::Image:
        return QStringLiteral("Image");
    case Kind::FileURL:
        return text ? fileTitle(*text) : QStringLiteral("File");
    case Kind::Text:
        break;
    }
    return textTitle(text.value_or(QString()));
}

QLatin1String ClipboardEntry::kindName(Kind kind) {
    switch (kind) {
    case Kind::Text:
        return QLatin1String("text");
    case Kind::FileURL:
        return QLatin1String("fileURL");
    case Kind::Image:
        return QLatin1String("image");
    }
    Q_UNREACHABLE();
    return QLatin1String("text");
}

std::optional<ClipboardEntry::Kind> ClipboardEntry::kindFromName(QStringView name) {
    for (const Kind kind : {Kind::Text, Kind::FileURL, Kind::Image}) {
        if (name == kindName(kind))
            return kind;
    }
    return std::nullopt;
}

bool ClipboardEntry::sameText(const QString& a, const QString& b) {
    // Most texts are already normalized: the plain comparison settles them.
    return a == b ||
           a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

bool ClipboardEntry::sameText(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (!a || !b)
        return !a && !b;
    return sameText(*a, *b);
}

bool operator==(const ClipboardEntry& a, const ClipboardEntry& b) {
    return a.id == b.id && a.kind == b.kind && a.createdAt == b.createdAt && a.pinned == b.pinned &&
           ClipboardEntry::sameText(a.text, b.text) &&
           ClipboardEntry::sameText(a.imageRelativePath, b.imageRelativePath);
}

namespace {

// The normalized text, or a null string for none.
QString hashedText(const std::optional<QString>& text) {
    return text ? text->normalized(QString::NormalizationForm_C) : QString();
}

} // namespace

size_t qHash(const ClipboardEntry& entry, size_t seed) {
    return qHashMulti(seed, entry.id, ClipboardEntry::kindName(entry.kind), entry.text.has_value(),
                      hashedText(entry.text), entry.imageRelativePath.has_value(),
                      hashedText(entry.imageRelativePath), entry.createdAt, entry.pinned);
}

} // namespace Orv
