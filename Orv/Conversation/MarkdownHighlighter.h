// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QSyntaxHighlighter>

#include <array>
#include <optional>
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
    /// What one character is drawn with, attribute by attribute.
    struct Look {
        enum class Font : quint8 { Base, Bold, Italic, Code };
        enum class Colour : quint8 { Text, Dim, Accent };
        static constexpr int count = 4 * 3 * 2 * 2;

        Font font = Font::Base;
        Colour colour = Colour::Text;
        bool background = false;
        bool struck = false;

        /// Its place among all looks, 0 to `count` - 1.
        int index() const {
            return ((int(font) * 3 + int(colour)) * 2 + int(background)) * 2 + int(struck);
        }
        friend bool operator==(const Look&, const Look&) = default;
    };

    /// One pattern and what it sets on its groups: the content (group 2) of
    /// a delimited one, whose delimiters (groups 1 and 3) are dimmed, or
    /// group 1 of a list marker. Unset attributes stay as they are.
    struct Rule {
        QRegularExpression pattern;
        std::optional<Look::Font> font;
        std::optional<Look::Colour> colour;
        bool background = false;
        bool strikeOut = false;
        bool delimited = true;

        void applyTo(Look& look) const;
    };

    void buildRules();

    Style m_style;
    std::vector<Rule> m_rules;
    /// The format of every look, by `Look::index`: shared, so equal runs
    /// compare at once.
    std::array<QTextCharFormat, Look::count> m_formats;
};

} // namespace Orv
