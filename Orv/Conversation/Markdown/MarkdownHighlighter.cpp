// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownHighlighter.h"

#include <QFontDatabase>
#include <QTextBlock>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

/// A format that sets the whole font: family, size, weight and italic.
QTextCharFormat fontFormat(const QFont& font) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

} // namespace

namespace {

/// The block state of a block whose styling waits for a later turn.
constexpr int waitingState = 1;
/// The block state of a styled block (QSyntaxHighlighter's "none").
constexpr int styledState = -1;

} // namespace

MarkdownHighlighter::MarkdownHighlighter(QTextDocument* document, Style style)
    : QSyntaxHighlighter(static_cast<QObject*>(nullptr))
    , m_style(std::move(style)) {
    buildRules();
    m_turnTimer.setSingleShot(true);
    connect(&m_turnTimer, &QTimer::timeout, this, &MarkdownHighlighter::styleWaitingBlocks);
    setParent(document);
    setDocument(document);
    // In place of the base class's own handler, which styles every block a
    // change touches, one by one: the middle of a long change is only marked
    // to wait. Its handler is still what styles the rest.
    [[maybe_unused]] const bool handlerTaken =
        disconnect(document, SIGNAL(contentsChange(int, int, int)), this,
                   SLOT(_q_reformatBlocks(int, int, int)));
    Q_ASSERT(handlerTaken);
    m_changes =
        connect(document, &QTextDocument::contentsChange, this, &MarkdownHighlighter::styleChange);
}

MarkdownHighlighter::~MarkdownHighlighter() {
    // The base class's destructor takes the formats off, a change the
    // document tells of once this part is gone.
    disconnect(m_changes);
}

void MarkdownHighlighter::setStyle(Style style) {
    m_style = std::move(style);
    buildRules();
    rehighlight();
}

void MarkdownHighlighter::Rule::applyTo(Look& look) const {
    if (font)
        look.font = *font;
    if (colour)
        look.colour = *colour;
    look.background = look.background || background;
    look.struck = look.struck || strikeOut;
}

void MarkdownHighlighter::buildRules() {
    QFont bold = m_style.baseFont;
    bold.setBold(true);
    QFont italic = m_style.baseFont;
    italic.setItalic(true);
    // Points, not pixels: a pixel size cannot hold the half.
    QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    code.setPointSizeF(m_style.baseFont.pointSizeF() - 0.5);
    code.setWeight(QFont::Normal);
    code.setStyleStrategy(m_style.baseFont.styleStrategy());
    const std::array fonts{m_style.baseFont, bold, italic, code};
    const std::array colours{m_style.text, m_style.dim, m_style.accent};
    QColor codeBackground = m_style.text;
    codeBackground.setAlphaF(0.07F);
    for (int font = 0; font < 4; ++font) {
        for (int colour = 0; colour < 3; ++colour) {
            for (const bool background : {false, true}) {
                for (const bool struck : {false, true}) {
                    // The font carries a strike-out of its own: set after it.
                    QTextCharFormat format = fontFormat(fonts[font]);
                    format.setForeground(colours[colour]);
                    if (background)
                        format.setBackground(codeBackground);
                    format.setFontStrikeOut(struck);
                    const Look look{Look::Font(font), Look::Colour(colour), background, struck};
                    m_formats[look.index()] = format;
                }
            }
        }
    }

    using Font = Look::Font;
    using Colour = Look::Colour;
    const struct {
        QString pattern;
        std::optional<Font> font;
        std::optional<Colour> colour;
        bool background;
        bool strikeOut;
        bool delimited;
    } table[] = {
        {uR"((\*\*)([^*\n]+)(\*\*))"_s, Font::Bold, {}, false, false, true},
        {uR"((_)([^_\n]+)(_))"_s, Font::Italic, {}, false, false, true},
        {uR"((?<!\*)(\*)(?!\*)([^*\n]+?)(?<!\*)(\*)(?!\*))"_s,
         Font::Italic,
         {},
         false,
         false,
         true},
        {uR"((~~)([^~\n]+)(~~))"_s, {}, {}, false, true, true},
        {uR"((`)([^`\n]+)(`))"_s, Font::Code, {}, true, false, true},
        {uR"((?m)^(- |\* ))"_s, {}, Colour::Accent, false, false, false},
        {uR"((?m)^(\d+\. ))"_s, {}, Colour::Accent, false, false, false},
    };
    m_rules.clear();
    for (const auto& entry : table) {
        QRegularExpression pattern(entry.pattern);
        // A pattern that does not compile is left out, not fatal.
        if (!pattern.isValid())
            continue;
        pattern.optimize();
        m_rules.push_back(Rule{pattern, entry.font, entry.colour, entry.background, entry.strikeOut,
                               entry.delimited});
    }
}

void MarkdownHighlighter::styleChange(int position, int removed, int added) {
    // The base class's handler: styles the blocks from `from` to `from` +
    // `count` (one character further after a removal, which may have joined
    // two blocks), and the blocks after them while their state changes.
    const auto styleBlocks = [this](int from, int removedThere, int count) {
        QMetaObject::invokeMethod(this, "_q_reformatBlocks", Q_ARG(int, from),
                                  Q_ARG(int, removedThere), Q_ARG(int, count));
    };
    m_change = std::pair{position, position + added};
    if (added <= 2 * styledAtOnce) {
        styleBlocks(position, removed, added);
    } else {
        // Marked before the ends are styled, so that styling stops at them.
        waitInMiddle();
        styleBlocks(position, 0, styledAtOnce);
        styleBlocks(position + added - styledAtOnce, removed, styledAtOnce);
    }
    m_change.reset();
}

void MarkdownHighlighter::waitInMiddle() {
    const auto [from, to] = *m_change;
    QTextBlock block = document()->findBlock(from + styledAtOnce);
    if (block.position() < from + styledAtOnce)
        block = block.next();
    for (; block.isValid() && block.position() + block.length() <= to - styledAtOnce;
         block = block.next()) {
        // A new block has no formats; one that had some shows plain until
        // its turn, as its text would after the base class's pass.
        if (QTextLayout* layout = block.layout(); !layout->formats().isEmpty())
            layout->clearFormats();
        block.setUserState(waitingState);
        waitForTurn(block);
    }
}

void MarkdownHighlighter::waitForTurn(const QTextBlock& block) {
    if (m_waitingFrom.isNull() || block.position() < m_waitingFrom.position())
        m_waitingFrom = QTextCursor(block);
    // Queued: the timer starts once the change is laid out and its event is
    // done, however long that took.
    if (!m_turnsWanted) {
        m_turnsWanted = true;
        QMetaObject::invokeMethod(this, &MarkdownHighlighter::startTurns, Qt::QueuedConnection);
    }
}

void MarkdownHighlighter::startTurns() {
    m_turnsWanted = false;
    if (!m_turnTimer.isActive())
        m_turnTimer.start(firstTurnDelay);
}

bool MarkdownHighlighter::defersCurrentBlock() {
    const QTextBlock block = currentBlock();
    const bool waiting = block.userState() == waitingState;
    // Outside a change (a full restyle, or a block asked for) every block is
    // styled.
    if (!m_change)
        return false;
    const auto [from, to] = *m_change;
    const int start = block.position();
    const int end = start + block.length();
    // A block after the change that waited still waits: the base class
    // styles it when the block before changed state.
    if (start > to || end <= from)
        return waiting;
    return start >= from + styledAtOnce && end <= to - styledAtOnce;
}

void MarkdownHighlighter::styleWaitingBlocks() {
    QTextBlock block = document()->findBlock(m_waitingFrom.position());
    while (block.isValid() && block.userState() != waitingState)
        block = block.next();
    if (!block.isValid())
        return;
    // The formats are put on the blocks' layouts, as the base class does,
    // but the document is told once for all of them: told block by block,
    // it walks every block after each one to place it again.
    const int from = block.position();
    int to = from;
    for (qsizetype budget = styledPerTurn; block.isValid() && budget > 0; block = block.next()) {
        if (block.userState() != waitingState)
            continue;
        block.layout()->setFormats(formatRanges(block.text()));
        block.setUserState(styledState);
        budget -= block.length();
        to = block.position() + block.length();
    }
    document()->markContentsDirty(from, to - from);
    Q_EMIT restyledLater();
    while (block.isValid() && block.userState() != waitingState)
        block = block.next();
    if (!block.isValid())
        return;
    m_waitingFrom.setPosition(block.position());
    m_turnTimer.start(0);
}

void MarkdownHighlighter::highlightBlock(const QString& text) {
    if (defersCurrentBlock()) {
        setCurrentBlockState(waitingState);
        waitForTurn(currentBlock());
        return;
    }
    setCurrentBlockState(styledState);
    for (const QTextLayout::FormatRange& range : formatRanges(text))
        setFormat(range.start, range.length, range.format);
}

QList<QTextLayout::FormatRange> MarkdownHighlighter::formatRanges(const QString& text) const {
    QList<QTextLayout::FormatRange> ranges;
    if (text.isEmpty())
        return ranges;
    std::vector<Look> looks(std::size_t(text.size()));
    Rule dim;
    dim.colour = Look::Colour::Dim;

    const auto apply = [&](qsizetype start, qsizetype length, const Rule& rule) {
        for (qsizetype at = start; at < start + length; ++at)
            rule.applyTo(looks[std::size_t(at)]);
    };
    for (const Rule& rule : m_rules) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (!rule.delimited) {
                apply(match.capturedStart(1), match.capturedLength(1), rule);
                continue;
            }
            apply(match.capturedStart(1), match.capturedLength(1), dim);
            apply(match.capturedStart(3), match.capturedLength(3), dim);
            apply(match.capturedStart(2), match.capturedLength(2), rule);
        }
    }
    // One range per run of equal looks; plain runs keep no format.
    std::size_t start = 0;
    for (std::size_t at = 1; at <= looks.size(); ++at) {
        if (at == looks.size() || !(looks[at] == looks[start])) {
            if (!(looks[start] == Look()))
                ranges.append(
                    {int(start), int(at - start), m_formats[std::size_t(looks[start].index())]});
            start = at;
        }
    }
    return ranges;
}

} // namespace Orv
