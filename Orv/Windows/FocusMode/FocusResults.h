// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "Core/Settings/FocusSettings.h"
#include "Utilities/TileCommandResult.h"
#include "Windows/FocusMode/FocusSettingInvocation.h"

#include <QPointer>

namespace Orv {

class FocusGlassControls;

/// A row of the Focus mode that applies one setting: its title says what
/// Return stores, its subtitle what is stored now. Return runs its command
/// with the row's value and keeps the panel open; a second Return applies
/// the same value again (the row is a snapshot of one search). Immutable;
/// main thread only.
class FocusTuningResult : public TileCommandResult {
public:
    /// The row's own id, which is also its usage key.
    QString id() const override;
    /// `id`.
    QString usageKey() const override;
    /// "Apply".
    QString primaryActionTitle() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// The title, with the keywords and the subtitle as keywords.
    double score(const SearchQuery& query) const override;

protected:
    FocusTuningResult(QString id, CommandID commandID, QString title,
                      std::optional<QString> subtitle, QString systemImage, TileTint tint,
                      QStringList keywords);

private:
    QString m_id;
};

/// A row that stores the value of an `Invocation` (a
/// `FocusNumericSettingInvocation` or a `FocusBoolSettingInvocation`): Return
/// runs the row's command with it. Immutable; main thread only.
template <typename Invocation>
class FocusValueResult final : public FocusTuningResult {
public:
    using Value = decltype(Invocation::value);

    FocusValueResult(QString id, CommandID commandID, QString title,
                     std::optional<QString> subtitle, QString systemImage, TileTint tint,
                     Value value, QStringList keywords)
        : FocusTuningResult(std::move(id), std::move(commandID), std::move(title),
                            std::move(subtitle), std::move(systemImage), tint, std::move(keywords))
        , m_value(value) {}

    /// The command with an `Invocation` holding `value`.
    CommandInvocation primaryInvocation() const override {
        return {commandID(), AnyCommandArgument(Invocation{m_value})};
    }
    /// What Return stores.
    Value value() const { return m_value; }

private:
    Value m_value;
};

/// A row that stores a number (the dim row).
using FocusSettingResult = FocusValueResult<FocusNumericSettingInvocation>;
/// A row that stores a switch (the centre-window row).
using FocusBooleanSettingResult = FocusValueResult<FocusBoolSettingInvocation>;

/// The dim row over `focus`: "Dim" and the next preset, "Current" and the
/// stored dim; Return stores that next preset.
FocusSettingResult focusDimRow(const FocusSettings& focus);
/// The centre-window row over `focus`: Return turns centring over.
FocusBooleanSettingResult focusCenterWindowRow(const FocusSettings& focus);

/// The first row of the Focus mode, drawn by the "orvFocusGlassControls"
/// renderer as a heading and three live sliders (blur, tint, grain). Its
/// `details` carry the three strengths of the search and the
/// `FocusGlassControls` the sliders write through. Return stores the blur it
/// was built with again, undoing a slider move since. Immutable; main thread
/// only.
class FocusGlassControlsResult final : public SearchResult {
public:
    /// The key the row's renderer is registered under.
    static constexpr QLatin1String rowRendererKey{"orvFocusGlassControls"};
    /// That renderer's component.
    static constexpr QLatin1String rowComponent{
        "qrc:/qt/qml/Orv/Windows/FocusGlassControlsRow.qml"};

    /// The row over the strengths of `focus`, its sliders writing through
    /// `controls` (which must outlive the row's views).
    FocusGlassControlsResult(const FocusSettings& focus, FocusGlassControls* controls);

    double blurOpacity() const { return m_blurOpacity; }
    double washOpacity() const { return m_washOpacity; }
    double grainOpacity() const { return m_grainOpacity; }

    /// "orv.focus.glassControls".
    QString id() const override;
    /// "Glass Controls".
    QString title() const override;
    /// "Blur, tint and grain".
    std::optional<QString> subtitle() const override;
    /// "slider.horizontal.3" on a teal tile.
    ResultIcon icon() const override;
    /// "orv.focus.setBlurOpacity" with the blur of the search.
    CommandInvocation primaryInvocation() const override;
    /// "Adjust".
    QString primaryActionTitle() const override;
    /// "orvFocusGlassControls".
    std::optional<QString> rendererKey() const override;
    /// True.
    bool keepsPanelOpen() const override;
    /// False: the row stays first.
    bool ranksByUsage() const override;
    /// A `FocusGlassControlsRowData` of the three strengths and the
    /// `FocusGlassControls`.
    QVariant rowData() const override;
    /// The fuzzy score against "Glass Controls" with the keywords "blur",
    /// "tint", "grain", "liquid", "glass" and "translucent".
    double score(const SearchQuery& query) const override;

private:
    double m_blurOpacity;
    double m_washOpacity;
    double m_grainOpacity;
    QPointer<FocusGlassControls> m_controls;
};

} // namespace Orv
