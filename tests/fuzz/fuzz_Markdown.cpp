// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the markdown block parser and the inline reader. Besides
// the sanitizers' findings it traps when a result breaks what views rely on.

#include "Conversation/Markdown/InlineMarkdown.h"
#include "Conversation/Markdown/MarkdownBlockParser.h"
#include "Require.h"

#include <QSet>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <variant>

using Orv::Fuzz::require;

namespace {

// The visible text is drawn from the source in order: the reader only ever
// drops syntax, it never invents or reorders text.
bool isSubsequence(const QString& part, QStringView whole) {
    qsizetype next = 0;
    for (const QChar c : part) {
        while (next < whole.size() && whole[next] != c)
            ++next;
        if (next == whole.size())
            return false;
        ++next;
    }
    return true;
}

void checkInline(const QString& source) {
    const Orv::AttributedText result = Orv::inlineMarkdown(source);
    qsizetype covered = 0;
    for (qsizetype index = 0; index < result.runs.size(); ++index) {
        const Orv::AttributedText::Run& run = result.runs[index];
        require(run.start == covered && run.length > 0);
        if (index > 0) {
            const Orv::AttributedText::Run& previous = result.runs[index - 1];
            require(previous.styles != run.styles || previous.link != run.link);
        }
        covered += run.length;
    }
    require(covered == result.text.size());
    require(isSubsequence(result.text, source));
}

void checkBlocks(QStringView source) {
    const QList<Orv::MarkdownBlock> blocks = Orv::parseMarkdownBlocks(source);
    QSet<QUuid> ids;
    for (const Orv::MarkdownBlock& block : blocks) {
        require(!block.id.isNull());
        ids.insert(block.id);
        if (const auto* paragraph = std::get_if<Orv::MarkdownBlock::Paragraph>(&block.kind)) {
            require(!paragraph->text.isEmpty());
            checkInline(paragraph->text);
        } else if (const auto* heading = std::get_if<Orv::MarkdownBlock::Heading>(&block.kind)) {
            require(heading->level >= 1 && heading->level <= 6 && !heading->text.isEmpty());
            checkInline(heading->text);
        } else if (const auto* bullet = std::get_if<Orv::MarkdownBlock::Bullet>(&block.kind)) {
            require(bullet->depth >= 0 && !bullet->marker.isEmpty());
            checkInline(bullet->text);
        } else if (const auto* quote = std::get_if<Orv::MarkdownBlock::Blockquote>(&block.kind)) {
            checkInline(quote->text);
        } else if (const auto* table = std::get_if<Orv::MarkdownBlock::Table>(&block.kind)) {
            require(!table->headers.isEmpty());
            for (const QStringList& row : table->rows)
                require(!row.isEmpty());
        }
    }
    require(ids.size() == blocks.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Most inputs are read as UTF-8; an odd first byte takes the rest as raw
    // UTF-16, which also reaches lone surrogates.
    QString text;
    if (size > 0 && (data[0] & 1) != 0) {
        text.resize(qsizetype((size - 1) / 2));
        std::memcpy(text.data(), data + 1, std::size_t(text.size()) * sizeof(QChar));
    } else {
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    checkBlocks(text);
    checkInline(text);
    return 0;
}
