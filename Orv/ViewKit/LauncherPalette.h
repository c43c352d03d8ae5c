// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/ColorScheme.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace Orv {

class ColorSchemePreference;

/// The colours every Orv view draws with, for the launcher theme in force:
/// the launcher's six fills and strokes, the accent, four levels of text, the
/// materials as semi-opaque fills, the tile tints and the theme's wash. The
/// scheme is the theme's forced one, else the desktop's published
/// preference, else the lightness of the application palette. Qt 6.4 has no
/// colour scheme per window, so windows given to `styleWindow` get a light or
/// dark Controls palette instead.
///
/// One instance per QML engine (the `LauncherPalette` singleton of
/// Orv.ViewKit); the application sets its theme and desktop preference.
/// Main thread only.
class LauncherPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    /// The id of the launcher theme (`themeForID` picks "system" for an
    /// unknown id).
    Q_PROPERTY(QString themeID READ themeID WRITE setThemeID NOTIFY changed)
    /// Whether views draw dark.
    Q_PROPERTY(bool dark READ isDark NOTIFY changed)
    /// Fill behind a selected row or item.
    Q_PROPERTY(QColor selectionFill READ selectionFill NOTIFY changed)
    /// 1-point outline of a selected row or item.
    Q_PROPERTY(QColor selectionStroke READ selectionStroke NOTIFY changed)
    /// Fill of small chips and badges.
    Q_PROPERTY(QColor chipFill READ chipFill NOTIFY changed)
    /// Outline of chips and badges.
    Q_PROPERTY(QColor chipStroke READ chipStroke NOTIFY changed)
    /// Outline of the launcher panel, the action panel and tab bars.
    Q_PROPERTY(QColor panelStroke READ panelStroke NOTIFY changed)
    /// Background of the action footer.
    Q_PROPERTY(QColor footerFill READ footerFill NOTIFY changed)
    /// The accent colour.
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    /// Separator lines.
    Q_PROPERTY(QColor separator READ separator NOTIFY changed)
    /// The faintest fill, behind code and other inset text.
    Q_PROPERTY(QColor quaternaryFill READ quaternaryFill NOTIFY changed)
    /// Background of panels set into content, such as code blocks.
    Q_PROPERTY(QColor underPageBackground READ underPageBackground NOTIFY changed)
    /// Text and symbols, from the strongest level to the faintest.
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY changed)
    /// See primaryText.
    Q_PROPERTY(QColor secondaryText READ secondaryText NOTIFY changed)
    /// See primaryText.
    Q_PROPERTY(QColor tertiaryText READ tertiaryText NOTIFY changed)
    /// See primaryText.
    Q_PROPERTY(QColor quaternaryText READ quaternaryText NOTIFY changed)
    /// Semi-opaque backgrounds standing in for translucent materials.
    Q_PROPERTY(QColor thinMaterial READ thinMaterial NOTIFY changed)
    /// See thinMaterial.
    Q_PROPERTY(QColor regularMaterial READ regularMaterial NOTIFY changed)
    /// See thinMaterial.
    Q_PROPERTY(QColor thickMaterial READ thickMaterial NOTIFY changed)
    /// See thinMaterial.
    Q_PROPERTY(QColor barMaterial READ barMaterial NOTIFY changed)
    /// The theme's wash over the panel, already at its opacity; transparent
    /// without one.
    Q_PROPERTY(QColor wash READ wash NOTIFY changed)

public:
    /// A palette on the "system" theme with no desktop preference. No
    /// default argument: QML must make its singleton through `create`.
    explicit LauncherPalette(QObject* parent);
    /// Stops following the colour-scheme preference.
    ~LauncherPalette() override;

    /// The engine's instance (created on first use, owned by the engine):
    /// the one its views draw with.
    static LauncherPalette* of(QQmlEngine& engine);
    /// For QML's singleton: `of(*engine)`.
    static LauncherPalette* create(QQmlEngine* engine, QJSEngine*);

    /// Follows `preference` (null: none) through a change handler of its own.
    /// It must outlive this palette or be unset first.
    void setColorSchemePreference(ColorSchemePreference* preference);

    /// See the property.
    QString themeID() const { return m_themeID; }
    /// See the property.
    void setThemeID(const QString& id);
    /// The scheme in force.
    ColorScheme colorScheme() const { return m_scheme; }
    /// See the property.
    bool isDark() const { return m_scheme == ColorScheme::Dark; }

    /// See the properties.
    QColor selectionFill() const;
    QColor selectionStroke() const;     ///< See the property.
    QColor chipFill() const;            ///< See the property.
    QColor chipStroke() const;          ///< See the property.
    QColor panelStroke() const;         ///< See the property.
    QColor footerFill() const;          ///< See the property.
    QColor accent() const;              ///< See the property.
    QColor separator() const;           ///< See the property.
    QColor quaternaryFill() const;      ///< See the property.
    QColor underPageBackground() const; ///< See the property.
    QColor primaryText() const;         ///< See the property.
    QColor secondaryText() const;       ///< See the property.
    QColor tertiaryText() const;        ///< See the property.
    QColor quaternaryText() const;      ///< See the property.
    QColor thinMaterial() const;        ///< See the property.
    QColor regularMaterial() const;     ///< See the property.
    QColor thickMaterial() const;       ///< See the property.
    QColor barMaterial() const;         ///< See the property.
    QColor wash() const;                ///< See the property.

    /// The colour of the tile tint named `tint` ("blue" … "gray"); gray for
    /// any other name.
    Q_INVOKABLE QColor tintColor(const QString& tint) const;

    /// The Controls palette of the scheme in force.
    QPalette controlsPalette() const;

    /// From now on `window`'s Controls palette follows the scheme in force.
    Q_INVOKABLE void styleWindow(QQuickWindow* window);

Q_SIGNALS:
    /// The theme, the scheme or any colour changed.
    void changed();

protected:
    /// Follows changes of the application palette.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void update();
    void applyToWindows() const;

    QString m_themeID = QStringLiteral("system");
    ColorScheme m_scheme = ColorScheme::Light;
    ColorSchemePreference* m_preference = nullptr;
    QList<QPointer<QQuickWindow>> m_windows;
};

} // namespace Orv
