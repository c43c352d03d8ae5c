// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

/// What the launcher kit's `ModeEntryRow` draws beside the result's icon:
/// the row's own texts, which may differ from the title and subtitle the
/// result is matched by. Plain value; any thread. A gadget for the views
/// (`modeEntryRowData`).
struct ModeEntryRowData {
    Q_GADGET
    /// "modeEntry", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString hint MEMBER hint CONSTANT)
    Q_PROPERTY(int verticalPadding MEMBER verticalPadding CONSTANT)
    Q_PROPERTY(bool outlinedSelection READ outlinedSelection CONSTANT)

public:
    /// How the selected row is marked.
    enum class SelectionStyle {
        /// The accent at a quarter fills the row.
        AccentFill,
        /// The selected-content colour at 0.18 fills the row, at 0.46 a
        /// one-point line inside its edge outlines it.
        Outlined,
    };

    static QString kind() { return QStringLiteral("modeEntry"); }
    bool outlinedSelection() const { return selectionStyle == SelectionStyle::Outlined; }

    /// The first line, such as the mode's name.
    QString title;
    /// The second line, saying what the mode holds or that Tab enters it.
    QString hint;
    /// Points above and below the row's content.
    int verticalPadding = 6;
    SelectionStyle selectionStyle = SelectionStyle::AccentFill;

    friend bool operator==(const ModeEntryRowData&, const ModeEntryRowData&) = default;
};

} // namespace Orv
