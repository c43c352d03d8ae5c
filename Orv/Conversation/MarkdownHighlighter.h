// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QSyntaxHighlighter>

#include <vector>

namespace Orv {

/// Styles markdown on screen as it is typed, leaving the text plain: bold,
/// italic (underscores or single asterisks), strike-through and code spans
/// with their delimiters dimmed, and list markers at a line's start in the
/// accent colour.
///
/// Seven patterns run in a fixed order over each block; none crosses a line
/// feed, so block by block is exact. Where matches overlap, a later pattern
/// replaces only the attributes it sets: the font (family, size, weight and
/// italic together), the colour, the background and the strike-through are
/// separate attributes, so a code span over "**x**" leaves x in the plain
/// code font. The patterns use negated classes without nesting, so styling
/// takes time linear in the text. Main thread.
class MarkdownHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    /// What the styling draws with.
    struct Style {
        /// The text's font; its size must be in points.
        QFont baseFont;
        /// The text's colour.
        QColor text;
        /// The delimiters' colour.
        QColor dim;
        /// The list markers' colour.
        QColor accent;
    };

    MarkdownHighlighter(QTextDocument* document, Style style);

    /// Restyles the whole text with `style`.
    void setStyle(Style style);

protected:
    void highlightBlock(const QString& text) override;

private:
    /// One pattern and what it sets on its groups.
    struct Rule {
        QRegularExpression pattern;
        /// What the content (group 2) gets; the delimiters (groups 1 and 3)
        /// are dimmed. For the list markers, what group 1 gets.
        QTextCharFormat content;
        bool strikeOut = false;
        bool delimited = true;
    };

    void buildRules();

    Style m_style;
    std::vector<Rule> m_rules;
};

} // namespace Orv
