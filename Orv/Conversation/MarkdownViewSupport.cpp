// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownViewSupport.h"

#include "Conversation/MarkdownBlockParser.h"
#include "Conversation/MarkdownFonts.h"

#include <QDesktopServices>
#include <QVariantMap>

#include <algorithm>
#include <variant>

namespace Orv {

namespace {

// Turns parsed markdown into plain maps and lists that QML can read, and offers views fonts,
// colours, table widths and link opening. Raw text goes from blockMaps through
// parseMarkdownBlocks, and toMap then gives each block a "kind" entry that tells the view which
// other keys to expect. The methods keep no state between calls, so they can be called in any
// order.
QVariantMap toMap(const MarkdownBlock::Kind& kind) {
    return std::visit(
        [](const auto& block) -> QVariantMap {
            using Kind = std::decay_t<decltype(block)>;
            if constexpr (std::is_same_v<Kind, MarkdownBlock::Paragraph>) {
                return {{u"kind"_qs, u"paragraph"_qs}, {u"text"_qs, block.text}};
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Heading>) {
                return {{u"kind"_qs, u"heading"_qs},
                        {u"text"_qs, block.text},
                        {u"level"_qs, block.level}};
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Bullet>) {
                return {{u"kind"_qs, u"bullet"_qs},
                        {u"text"_qs, block.text},
                        {u"marker"_qs, block.marker},
                        {u"depth"_qs, block.depth}};
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::CodeBlock>) {
                QVariantMap map{{u"kind"_qs, u"codeBlock"_qs}, {u"code"_qs, block.code}};
                // The key is left out when the block names no language, so a view must allow for
                // its absence.
                if (block.language)
                    map.insert(u"language"_qs, *block.language);
                return map;
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Table>) {
                QVariantList rows;
                rows.reserve(block.rows.size());
                // Each row goes in as one list element of its own, the shape columnCount reads
                // back with toStringList.
                for (const QStringList& row : block.rows)
                    rows.append(row);
                return {
                    {u"kind"_qs, u"table"_qs}, {u"headers"_qs, block.headers}, {u"rows"_qs, rows}};
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Blockquote>) {
                return {{u"kind"_qs, u"blockquote"_qs}, {u"text"_qs, block.text}};
            } else {
                // Takes every kind not tested above, so a kind added to the variant needs its own
                // branch or it will be drawn as a rule.
                return {{u"kind"_qs, u"horizontalRule"_qs}};
            }
        },
        kind);
}

} // namespace

MarkdownViewSupport::MarkdownViewSupport(QObject* parent)
    : QObject(parent) {}

QVariantList MarkdownViewSupport::blocks(const QString& raw) const {
    return blockMaps(raw);
}

QVariantList MarkdownViewSupport::blockMaps(const QString& raw) {
    QVariantList list;
    for (const MarkdownBlock& block : parseMarkdownBlocks(raw))
        list.append(toMap(block.kind));
    return list;
}

QFont MarkdownViewSupport::font(qreal size, int weight, bool monospaced) const {
    const auto fontWeight = QFont::Weight(weight);
    return monospaced ? MarkdownFonts::monospaced(size, fontWeight)
                      : MarkdownFonts::system(size, fontWeight);
}

QFont MarkdownViewSupport::headingFont(int level) const {
    return MarkdownFonts::headingFont(level);
}

QFont MarkdownViewSupport::chatHeadingFont(int level) const {
    return MarkdownFonts::chatHeadingFont(level);
}

// Scales the alpha the colour already has: a colour at 0.5 with opacity 0.5 comes out at 0.25.
// atOpacity would give 0.5.
QColor MarkdownViewSupport::withOpacity(QColor color, qreal opacity) const {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Replaces the alpha, whatever it was before.
QColor MarkdownViewSupport::atOpacity(QColor color, qreal opacity) const {
    color.setAlphaF(float(opacity));
    return color;
}

// The widest of the header and all rows, so no cell falls outside the grid: two headers with rows
// of three and one cells give 3. No headers and no rows give 0.
int MarkdownViewSupport::columnCount(const QStringList& headers, const QVariantList& rows) const {
    qsizetype count = headers.size();
    for (const QVariant& row : rows)
        count = std::max(count, row.toStringList().size());
    return int(count);
}

bool MarkdownViewSupport::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    // A relative link has an empty scheme and is refused, as is any scheme not listed, such as
    // file.
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

bool MarkdownViewSupport::openLink(const QString& link) const {
    // Strict parsing makes a malformed link invalid instead of repairing it, so isOpenableLink
    // turns it down.
    const QUrl url(link, QUrl::StrictMode);
    if (!isOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace Orv
