// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/MarkdownHighlighter.h"

#include <QFontDatabase>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

/// A format that sets the whole font: family, size, weight and italic.
QTextCharFormat fontFormat(const QFont& font) {
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    return format;
}

QTextCharFormat colourFormat(const QColor& colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

/// Adds what `addition` sets to `format`, replacing only those attributes.
/// The font's strike-out travels on its own, so it is kept.
void mergeInto(QTextCharFormat& format, const QTextCharFormat& addition) {
    const bool struck = format.fontStrikeOut();
    format.merge(addition);
    format.setFontStrikeOut(struck);
}

} // namespace

MarkdownHighlighter::MarkdownHighlighter(QTextDocument* document, Style style)
    : QSyntaxHighlighter(document)
    , m_style(std::move(style)) {
    buildRules();
}

void MarkdownHighlighter::setStyle(Style style) {
    m_style = std::move(style);
    buildRules();
    rehighlight();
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
    QTextCharFormat codeFormat = fontFormat(code);
    QColor codeBackground = m_style.text;
    codeBackground.setAlphaF(0.07F);
    codeFormat.setBackground(codeBackground);

    const struct {
        QString pattern;
        QTextCharFormat content;
        bool strikeOut;
        bool delimited;
    } table[] = {
        {uR"((\*\*)([^*\n]+)(\*\*))"_s, fontFormat(bold), false, true},
        {uR"((_)([^_\n]+)(_))"_s, fontFormat(italic), false, true},
        {uR"((?<!\*)(\*)(?!\*)([^*\n]+?)(?<!\*)(\*)(?!\*))"_s, fontFormat(italic), false, true},
        {uR"((~~)([^~\n]+)(~~))"_s, QTextCharFormat(), true, true},
        {uR"((`)([^`\n]+)(`))"_s, codeFormat, false, true},
        {uR"((?m)^(- |\* ))"_s, colourFormat(m_style.accent), false, false},
        {uR"((?m)^(\d+\. ))"_s, colourFormat(m_style.accent), false, false},
    };
    m_rules.clear();
    for (const auto& entry : table) {
        QRegularExpression pattern(entry.pattern);
        // A pattern that does not compile is left out, not fatal.
        if (!pattern.isValid())
            continue;
        pattern.optimize();
        m_rules.push_back(Rule{pattern, entry.content, entry.strikeOut, entry.delimited});
    }
}

void MarkdownHighlighter::highlightBlock(const QString& text) {
    if (text.isEmpty())
        return;
    QTextCharFormat base = fontFormat(m_style.baseFont);
    base.setForeground(m_style.text);
    base.setFontStrikeOut(false);
    QList<QTextCharFormat> formats(text.size(), base);
    const QTextCharFormat dim = colourFormat(m_style.dim);

    const auto apply = [&](qsizetype start, qsizetype length, const QTextCharFormat& addition) {
        for (qsizetype at = start; at < start + length; ++at)
            mergeInto(formats[at], addition);
    };
    for (const Rule& rule : m_rules) {
        QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            if (!rule.delimited) {
                apply(match.capturedStart(1), match.capturedLength(1), rule.content);
                continue;
            }
            apply(match.capturedStart(1), match.capturedLength(1), dim);
            apply(match.capturedStart(3), match.capturedLength(3), dim);
            apply(match.capturedStart(2), match.capturedLength(2), rule.content);
            if (rule.strikeOut) {
                for (qsizetype at = match.capturedStart(2); at < match.capturedEnd(2); ++at)
                    formats[at].setFontStrikeOut(true);
            }
        }
    }
    // One call per run of equal formats.
    qsizetype start = 0;
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (at == text.size() || formats.at(at) != formats.at(start)) {
            setFormat(static_cast<int>(start), static_cast<int>(at - start), formats.at(start));
            start = at;
        }
    }
}

} // namespace Orv
