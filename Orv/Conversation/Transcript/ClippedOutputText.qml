// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.ViewKit
import Orv.Conversation

// Tool output, as typed, in at most `maximumLines` laid-out lines. A text
// that takes more, its long lines wrapping included, is cut at the end of
// the last line shown and ends there in `mark`, so every cut says so. The
// text is laid out once more, unseen, to find where that line ends.
Item {
    id: clipped

    // The output, already cut to a bounded size before layout.
    property string text
    // How many laid-out lines show at most.
    property int maximumLines: 8
    // What ends a cut text; "" for none.
    property string mark: "…"
    property font font: Markdown.font(11, Font.Normal, true)
    property color color: LauncherPalette.secondaryText
    // The name tests and users reach the shown text by.
    property alias textObjectName: output.objectName
    // Whether the laid-out text was longer than the lines shown.
    readonly property bool isCut: measure.lineCount > maximumLines
    // What is drawn: `text`, or its cut with the mark.
    readonly property string shownText: isCut ? cutText() : text

    implicitWidth: output.implicitWidth
    // Every line has the height of the one monospaced font; the clip only
    // guards against a mark that would wrap after all.
    implicitHeight: Math.min(output.implicitHeight,
                             Math.ceil(measure.lineHeight * maximumLines))
    clip: true

    // The text and where `text` ends the last line shown, and whether the
    // mark fits after it or takes the place of its last character.
    function cutText() {
        const lastLine = measure.lineHeight * (clipped.maximumLines - 0.5)
        let cut = clipped.text.slice(0, measure.positionAt(measure.width, lastLine))
                      .replace(/\s+$/, "")
        if (clipped.mark !== "" && cut.length > 0
                && measure.positionToRectangle(cut.length).x + marks.advanceWidth(clipped.mark)
                   > measure.width) {
            const last = cut.charCodeAt(cut.length - 1)
            cut = cut.slice(0, last >= 0xDC00 && last <= 0xDFFF ? -2 : -1)
        }
        return cut + clipped.mark
    }

    InlineMarkdownText {
        id: measure
        readonly property real lineHeight: lineCount > 0 ? implicitHeight / lineCount : 0
        width: clipped.width
        visible: false
        markdown: clipped.text
        readsMarkdown: false
        font: clipped.font
    }

    FontMetrics {
        id: marks
        font: clipped.font
    }

    InlineMarkdownText {
        id: output
        width: clipped.width
        markdown: clipped.shownText
        readsMarkdown: false
        font: clipped.font
        color: clipped.color
    }
}
