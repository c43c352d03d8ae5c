// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

namespace Orv {

/// What `CalculatorRow` draws: the expression over its value. Plain value;
/// any thread. A gadget for the views (`calculatorRowData`).
struct CalculatorRowData {
    Q_GADGET
    /// "calculator", which the row checks before it draws a result's `rowData`.
    Q_PROPERTY(QString kind READ kind CONSTANT)
    Q_PROPERTY(QString expression MEMBER expression CONSTANT)
    Q_PROPERTY(QString display MEMBER display CONSTANT)

public:
    static QString kind() { return QStringLiteral("calculator"); }

    /// The trimmed query that was evaluated.
    QString expression;
    /// The value as shown and copied.
    QString display;

    friend bool operator==(const CalculatorRowData&, const CalculatorRowData&) = default;
};

} // namespace Orv
