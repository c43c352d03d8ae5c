// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownBlockModel.h"

#include "Conversation/Markdown/MarkdownBlockParser.h"

#include <QVariantMap>

#include <variant>

namespace Orv {

namespace {

// Turns one parsed block into the map that views receive, for both setRaw, which diffs these maps
// against the rows shown, and blockMaps, which just lists them. The block's id is left out on
// purpose of comparison: ids are new with each parse, so a map holding one would never equal its
// predecessor and unchanged blocks would lose their rows.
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
                // A missing language leaves the key out, so a fence without one differs from a
                // fence that names one when maps are compared.
                if (block.language)
                    map.insert(u"language"_qs, *block.language);
                return map;
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Table>) {
                QVariantList rows;
                rows.reserve(block.rows.size());
                // Each row is appended as one variant holding a string list, which keeps the cells
                // grouped by row.
                for (const QStringList& row : block.rows)
                    rows.append(row);
                return {
                    {u"kind"_qs, u"table"_qs}, {u"headers"_qs, block.headers}, {u"rows"_qs, rows}};
            } else if constexpr (std::is_same_v<Kind, MarkdownBlock::Blockquote>) {
                return {{u"kind"_qs, u"blockquote"_qs}, {u"text"_qs, block.text}};
            } else {
                // Takes whatever alternative has no branch above, here only HorizontalRule; a kind
                // added to the variant needs its own branch or it is shown as a rule.
                return {{u"kind"_qs, u"horizontalRule"_qs}};
            }
        },
        kind);
}

} // namespace

MarkdownBlockModel::MarkdownBlockModel(QObject* parent)
    : QAbstractListModel(parent) {}

void MarkdownBlockModel::setRaw(const QString& raw) {
    if (m_raw == raw)
        return;
    m_raw = raw;
    // The blocks the stream kept are the ones shown first; only those after
    // them are read into maps and compared.
    const QList<MarkdownBlock>& blocks = m_stream.read(raw);
    const qsizetype kept = m_stream.keptCount();
    // The list shown has a map for each block of the previous read, and the stream keeps no more
    // than those, so this prefix always exists.
    QVariantList next = m_blocks.first(kept);
    next.reserve(blocks.size());
    for (qsizetype i = kept; i < blocks.size(); ++i)
        next.append(toMap(blocks.at(i).kind));
    const qsizetype shown = m_blocks.size();
    qsizetype prefix = kept;
    while (prefix < shown && prefix < next.size() && m_blocks.at(prefix) == next.at(prefix))
        ++prefix;
    // The bounds stop the suffix from reusing prefix rows. Going from A A to A A A, the prefix is
    // 2 and the suffix must stay 0, or the changed count would turn negative.
    qsizetype suffix = 0;
    while (suffix < shown - prefix && suffix < next.size() - prefix &&
           m_blocks.at(shown - 1 - suffix) == next.at(next.size() - 1 - suffix))
        ++suffix;
    // The blocks between change in place as far as both lists reach.
    const qsizetype changed = std::min(shown, next.size()) - prefix - suffix;
    // From A B C to A X Y C, prefix and suffix are 1 and one row changes: B becomes X in place,
    // then Y is inserted at row 2.
    for (qsizetype i = prefix; i < prefix + changed; ++i)
        m_blocks[i] = next.at(i);
    if (changed > 0)
        Q_EMIT dataChanged(index(int(prefix)), index(int(prefix + changed - 1)));
    const qsizetype at = prefix + changed;
    if (next.size() > shown) {
        beginInsertRows({}, int(at), int(at + next.size() - shown - 1));
        // Rows before this point already match, so one index serves both lists; the old count in
        // shown stays fixed while the list grows.
        for (qsizetype i = at; i < at + next.size() - shown; ++i)
            m_blocks.insert(i, next.at(i));
        endInsertRows();
    } else if (next.size() < shown) {
        beginRemoveRows({}, int(at), int(at + shown - next.size() - 1));
        m_blocks.remove(at, shown - next.size());
        endRemoveRows();
    }
    // Sent last, so a handler finds the rows already matching the new text.
    Q_EMIT rawChanged();
}

QVariantList MarkdownBlockModel::blockMaps(const QString& raw) {
    QVariantList list;
    for (const MarkdownBlock& block : parseMarkdownBlocks(raw))
        list.append(toMap(block.kind));
    return list;
}

int MarkdownBlockModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : int(m_blocks.size());
}

QVariant MarkdownBlockModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::UserRole ||
        !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return m_blocks.at(index.row());
}

QHash<int, QByteArray> MarkdownBlockModel::roleNames() const {
    return {{Qt::UserRole, "modelData"}};
}

} // namespace Orv
