// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFlags>
#include <QList>
#include <QString>

namespace Orv {

/// Text with inline styles, as inlineMarkdown() reads it: the visible text and
/// runs of styles over it. Every character of `text` is meant to be drawn as
/// text; nothing in it is markup for the view. Plain value; any thread.
struct AttributedText {
    /// An inline style of a run.
    enum class Style : quint8 {
        Emphasis = 0x1,      ///< `*a*` or `_a_`: italic.
        Strong = 0x2,        ///< `**a**` or `__a__`: bold.
        Code = 0x4,          ///< `` `a` ``: monospaced.
        Strikethrough = 0x8, ///< `~~a~~`: struck through.
    };
    Q_DECLARE_FLAGS(Styles, Style)

    /// A stretch of `text` that shares one set of styles and one link target.
    struct Run {
        qsizetype start = 0;  ///< Index of the run's first UTF-16 unit in `text`.
        qsizetype length = 0; ///< Number of UTF-16 units; never 0.
        Styles styles;        ///< The inline styles of the run.
        QString link; ///< The link's destination, escapes removed; empty when it is no link.
        friend bool operator==(const Run&, const Run&) = default;
    };

    /// The text to draw, with the markdown syntax removed.
    QString text;
    /// Runs in text order that cover `text` without gaps; neighbours always
    /// differ in styles or link. Empty when `text` is empty.
    QList<Run> runs;

    /// `text` as one unstyled run.
    static AttributedText plain(const QString& text) {
        AttributedText plainText{text, {}};
        if (!text.isEmpty())
            plainText.runs = QList<Run>{Run{0, text.size(), {}, {}}};
        return plainText;
    }

    friend bool operator==(const AttributedText&, const AttributedText&) = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AttributedText::Styles)

} // namespace Orv
