// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <array>
#include <chrono>
#include <optional>
#include <utility>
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
/// takes time linear in the text. Characters that no pattern touches keep no
/// format: they are drawn in the document's font and the edit's colour.
///
/// A long change (a paste) is styled at its two ends at once, where the view
/// is (the caret ends the change), and in the middle on later turns of the
/// event loop, `styledPerTurn` characters at a time, so the paste shows
/// without waiting for every line's styling and the layout it redoes. The
/// first of those turns waits `firstTurnDelay` after the event that pasted,
/// for the frame that shows the paste.
/// Main thread.
class MarkdownHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    /// Characters at each end of a change styled at once; a change up to
    /// twice as long is styled whole.
    static constexpr int styledAtOnce = 8 * 1024;
    /// Characters of a long change's middle styled on each later turn.
    static constexpr int styledPerTurn = 16 * 1024;
    /// How long the first later turn waits after the event that made a
    /// change: a frame's time, so the changed text is drawn before the turns
    /// begin.
    static constexpr std::chrono::milliseconds firstTurnDelay{16};

    /// What the styling draws with.
    struct Style {
        /// The text's font; its size must be in points.
        QFont baseFont;
        /// The text's colour, which the code background is made of (plain
        /// runs are drawn in the edit's own colour).
        QColor text;
        /// The delimiters' colour.
        QColor dim;
        /// The list markers' colour.
        QColor accent;
    };

    MarkdownHighlighter(QTextDocument* document, Style style);
    ~MarkdownHighlighter() override;

    /// Restyles the whole text with `style`.
    void setStyle(Style style);

    /// Whether a later turn is due: blocks of a long change may still wait
    /// for their styling.
    bool isStylingLater() const { return m_turnsWanted || m_turnTimer.isActive(); }

Q_SIGNALS:
    /// Blocks were styled on a later turn. Their layouts are redone, but a
    /// view that follows the document's changes (`contentsChange`) is not
    /// told: it should draw its lines again.
    void restyledLater();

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
    /// Whether the current block waits for a later turn.
    bool defersCurrentBlock();
    /// Styles a change the document tells of: both ends of a long one, its
    /// middle marked to wait.
    void styleChange(int position, int removed, int added);
    /// Marks the blocks in the middle of the change being styled to wait.
    void waitInMiddle();
    /// Notes that `block` waits, and that later turns are due.
    void waitForTurn(const QTextBlock& block);
    /// Starts the later turns that a change left, once its event is done.
    void startTurns();
    /// Styles the next `styledPerTurn` characters that wait.
    void styleWaitingBlocks();
    /// The formats of a block holding `text`.
    QList<QTextLayout::FormatRange> formatRanges(const QString& text) const;

    /// To `styleChange`, in place of the base class's handler.
    QMetaObject::Connection m_changes;
    /// Blocks of a change wait for later turns that `startTurns` starts.
    bool m_turnsWanted = false;
    /// The change being styled, while it is: [from, to).
    std::optional<std::pair<int, int>> m_change;
    /// At or before the first block that waits, while any does.
    QTextCursor m_waitingFrom;
    /// Starts the next later turn.
    QTimer m_turnTimer;

    Style m_style;
    std::vector<Rule> m_rules;
    /// The format of every look, by `Look::index`: shared, so equal runs
    /// compare at once.
    std::array<QTextCharFormat, Look::count> m_formats;
};

} // namespace Orv
