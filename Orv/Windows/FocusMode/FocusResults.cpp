// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusResults.h"

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"
#include "Windows/FocusMode/FocusGlassControlsRowData.h"
#include "Windows/FocusMode/FocusPresets.h"
#include "Windows/FocusMode/FocusSettingInvocation.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the rows shown inside the Focus mode, each a snapshot of the `FocusSettings` it was made
// from. The dim and centre-window rows work out the value to store while they are built, so the
// title and the command argument come from the same reading. The glass row instead hands its
// strengths and a pointer to the controls over to its renderer. Pressing Return on a row writes
// nothing directly: the row only supplies a command id and a value, which the registered focus
// commands pass to the controller.
FocusTuningResult::FocusTuningResult(QString id, CommandID commandID, QString title,
                                     std::optional<QString> subtitle, QString systemImage,
                                     TileTint tint, QStringList keywords)
    // The row has an id of its own rather than one made from its command.
    : TileCommandResult(QString(), QString(), std::move(commandID), std::move(title),
                        std::move(subtitle), std::move(systemImage), tint, std::move(keywords))
    , m_id(std::move(id)) {}

QString FocusTuningResult::id() const {
    return m_id;
}

// Usage is counted under the fixed id because titles change with the setting: "Dim 30%" and "Dim
// 40%" are the same row and share one count.
QString FocusTuningResult::usageKey() const {
    return m_id;
}

QString FocusTuningResult::primaryActionTitle() const {
    return u"Apply"_s;
}

bool FocusTuningResult::keepsPanelOpen() const {
    return true;
}

double FocusTuningResult::score(const SearchQuery& query) const {
    return titleKeywordsAndSubtitleScore(query);
}

FocusSettingResult focusDimRow(const FocusSettings& focus) {
    // With 0.2 stored, the nearest preset is 0.2 and the next is 0.3, so the row reads "Dim 30%"
    // over "Current 20%". A stored 0.37 is nearest to 0.4, the last preset, so the next wraps to
    // 0.0 and the title is "Dim 0%".
    const double next = nextPresetValue(dimPresets, focus.dimOpacity);
    return FocusSettingResult(u"orv.focus.setting.dim"_s, CommandID(u"orv.focus.setDimOpacity"_s),
                              u"Dim "_s + percentLabel(next),
                              u"Current "_s + percentLabel(focus.dimOpacity),
                              u"circle.lefthalf.filled"_s, TileTint::Blue, next,
                              {u"dim"_s, u"opacity"_s, u"dark"_s, u"brightness"_s});
}

FocusBooleanSettingResult focusCenterWindowRow(const FocusSettings& focus) {
    // The title names what Return will do and the subtitle what holds now, so they show opposite
    // states. While centring is on, the row reads "Center Window Off" and carries false.
    const bool centring = focus.centerFocusedWindow;
    return FocusBooleanSettingResult(
        u"orv.focus.setting.centerWindow"_s, CommandID(u"orv.focus.setCenterFocusedWindow"_s),
        centring ? u"Center Window Off"_s : u"Center Window On"_s,
        centring ? u"Current On: move focused window once when entering focus"_s
                 : u"Current Off: keep focused window where it is"_s,
        u"rectangle.center.inset.filled"_s, TileTint::Teal, !centring,
        {u"center"_s, u"window"_s, u"position"_s, u"move"_s});
}

// The strengths are copied, so later slider moves do not alter this row. `controls` is not owned;
// the `QPointer` becomes null if the object is destroyed first.
FocusGlassControlsResult::FocusGlassControlsResult(const FocusSettings& focus,
                                                   FocusGlassControls* controls)
    : m_blurOpacity(focus.blurOpacity)
    , m_washOpacity(focus.washOpacity)
    , m_grainOpacity(focus.grainOpacity)
    , m_controls(controls) {}

QString FocusGlassControlsResult::id() const {
    return u"orv.focus.glassControls"_s;
}

QString FocusGlassControlsResult::title() const {
    return u"Glass Controls"_s;
}

std::optional<QString> FocusGlassControlsResult::subtitle() const {
    return u"Blur, tint and grain"_s;
}

ResultIcon FocusGlassControlsResult::icon() const {
    return ResultIcon::tile(u"slider.horizontal.3"_s, TileTint::Teal);
}

CommandInvocation FocusGlassControlsResult::primaryInvocation() const {
    // Return stores the blur this row was built with, so it takes back a
    // Blur slider move made since the search.
    return {CommandID(u"orv.focus.setBlurOpacity"_s),
            AnyCommandArgument(FocusNumericSettingInvocation{m_blurOpacity})};
}

QString FocusGlassControlsResult::primaryActionTitle() const {
    return u"Adjust"_s;
}

std::optional<QString> FocusGlassControlsResult::rendererKey() const {
    return QString(rowRendererKey);
}

bool FocusGlassControlsResult::keepsPanelOpen() const {
    return true;
}

bool FocusGlassControlsResult::ranksByUsage() const {
    return false;
}

// The strengths are those of the search, not the sliders' present positions. `controls` is null if
// the `FocusGlassControls` is already gone when this is called.
QVariant FocusGlassControlsResult::rowData() const {
    return QVariant::fromValue(FocusGlassControlsRowData{.blurOpacity = m_blurOpacity,
                                                         .washOpacity = m_washOpacity,
                                                         .grainOpacity = m_grainOpacity,
                                                         .controls = m_controls.data()});
}

double FocusGlassControlsResult::score(const SearchQuery& query) const {
    // Built once and shared by all rows of this class. Unlike the tuning rows, the subtitle is not
    // scored here; its words "blur", "tint" and "grain" are found because they are listed as
    // keywords, so a change to the subtitle needs a matching change here.
    static const QStringList keywords{u"blur"_s,   u"tint"_s,  u"grain"_s,
                                      u"liquid"_s, u"glass"_s, u"translucent"_s};
    return fuzzyScore(query.matchQuery(), MatchTextCache::forThisThread().get(title()), keywords);
}

} // namespace Orv
