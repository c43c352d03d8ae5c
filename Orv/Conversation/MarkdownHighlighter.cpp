// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownHighlighter.h"

#include <QFontDatabase>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

/// A format that sets the whole font: family, size, weight and italic.
QTextCharFormat fontFormat(const QFont& font) {
    // FontPropertiesAll writes every font property into the format, including those the QFont
    // never had set explicitly.
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

} // namespace

// The rules and formats must exist before the first highlightBlock(), which the base class runs
// later from the event loop, not from its constructor.
MarkdownHighlighter::MarkdownHighlighter(QTextDocument* document, Style style)
    : QSyntaxHighlighter(document)
    , m_style(std::move(style)) {
    buildRules();
}

// The formats are built from the style, so they are rebuilt before rehighlight() runs
// highlightBlock() over every block.
void MarkdownHighlighter::setStyle(Style style) {
    m_style = std::move(style);
    buildRules();
    rehighlight();
}

// An unset font or colour leaves what earlier rules chose, while a set one replaces it. Background
// and strike-out only accumulate, so struck code keeps both, but italic inside bold becomes italic
// alone.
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
    // Needs a base font sized in points: 14 gives 13.5, whereas pointSizeF() answers -1 for a font
    // sized in pixels.
    code.setPointSizeF(m_style.baseFont.pointSizeF() - 0.5);
    code.setWeight(QFont::Normal);
    // The loops below cast positions in these arrays to Look::Font and Look::Colour, so the order
    // here must follow those enums.
    const std::array fonts{m_style.baseFont, bold, italic, code};
    const std::array colours{m_style.text, m_style.dim, m_style.accent};
    QColor codeBackground = m_style.text;
    codeBackground.setAlphaF(0.07F);
    // Builds all 4 × 3 × 2 × 2 = 48 combinations up front, so highlighting only looks a format up
    // by its index.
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
    // Order matters, as later rules override the font of earlier ones: in "**a `b`**" the "b" ends
    // up in the code font. Delimited patterns need exactly three groups, opening, content and
    // closing; the others need one. The lookarounds in the single-star pattern keep it from
    // matching the stars of "**".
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
    // setStyle() runs this again, and without the clear each change of style would add a second
    // set of rules.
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

// Works in two passes: the rules first mark a Look for each UTF-16 unit, then runs of equal looks
// become formats. Overlapping markup can thus combine, which direct setFormat() calls would not
// allow, since a later call replaces the format of an earlier one.
void MarkdownHighlighter::highlightBlock(const QString& text) {
    if (text.isEmpty())
        return;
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
            // Delimiters change colour only, so they keep a font given by an enclosing match. The
            // content alone gets the rule's own look.
            apply(match.capturedStart(1), match.capturedLength(1), dim);
            apply(match.capturedStart(3), match.capturedLength(3), dim);
            apply(match.capturedStart(2), match.capturedLength(2), rule);
        }
    }
    // One call per run of equal looks.
    std::size_t start = 0;
    // Runs one step past the last unit to close the final run; the size test comes first so that
    // step reads nothing out of range. "a **b**" gives four runs: 0 to 1 plain, 2 to 3 dim, 4
    // bold, 5 to 6 dim. Units no rule touched are formatted too, which gives plain text its base
    // font and colour.
    for (std::size_t at = 1; at <= looks.size(); ++at) {
        if (at == looks.size() || !(looks[at] == looks[start])) {
            setFormat(int(start), int(at - start), m_formats[std::size_t(looks[start].index())]);
            start = at;
        }
    }
}

} // namespace Orv
