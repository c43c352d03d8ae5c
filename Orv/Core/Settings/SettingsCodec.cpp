// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/SettingsCodec.h"

#include "Core/Storage/JsonObjectReader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace Orv {

namespace {

// None leaves the field as it is, so the value the record started with serves as the default for a
// key that gives nothing. Errors are not seen here; the decoders ask `reader.ok()` once at the
// end.
template <typename T>
void assign(T& field, std::optional<T> value) {
    if (value)
        field = std::move(*value);
}

// A member that must be a JSON object read by `decode`; a present object that
// `decode` rejects fails the whole reader.
template <typename Decode>
auto readNested(JsonObjectReader& reader, QStringView key, Decode decode)
    -> decltype(decode(QJsonObject())) {
    const std::optional<QJsonObject> object = reader.object(key);
    if (!object)
        return std::nullopt;
    auto value = decode(*object);
    // `decode` works with a reader of its own, so its failure is unknown to the outer one. Without
    // this call a malformed member would look like a missing one and silently become the default.
    if (!value)
        reader.fail(QStringLiteral("unexpected value for key \"%1\"").arg(key));
    return value;
}

// Both numbers are required. A hotkey with only a "keyCode" gives none, which `readNested` turns
// into a failure, so `SettingsCodec::decode` rejects the whole record rather than keep half a
// shortcut.
std::optional<KeyCombo> decodeKeyCombo(const QJsonObject& object) {
    JsonObjectReader reader(object);
    const auto keyCode = reader.integer<quint32>(u"keyCode");
    const auto modifierMask = reader.integer<quint64>(u"modifierMask");
    if (!reader.ok() || !keyCode || !modifierMask)
        return std::nullopt;
    return KeyCombo{*keyCode, *modifierMask};
}

QJsonObject encodeKeyCombo(const KeyCombo& combo) {
    // `QJsonValue` has no constructor for unsigned integers, so the numbers are passed as
    // `qint64`, which holds every `quint32` key code.
    return {
        {QStringLiteral("keyCode"), qint64(combo.keyCode)},
        {QStringLiteral("modifierMask"), qint64(combo.modifierMask)},
    };
}

// Takes a plain value rather than an object, because it serves as the element decoder of
// `Json::toMap`; it therefore checks for an object itself.
std::optional<LauncherPanelPosition> decodePosition(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    JsonObjectReader reader(json.toObject());
    const auto x = reader.number(u"x");
    const auto y = reader.number(u"y");
    if (!reader.ok() || !x || !y)
        return std::nullopt;
    return LauncherPanelPosition{*x, *y};
}

QJsonObject encodePosition(const LauncherPanelPosition& position) {
    return {{QStringLiteral("x"), position.x}, {QStringLiteral("y"), position.y}};
}

std::optional<QHash<QString, LauncherPanelPosition>> decodePositions(const QJsonObject& object) {
    return Json::toMap<QHash<QString, LauncherPanelPosition>>(object, decodePosition);
}

// One element that is no string fails the whole reader: ["a", 3] does not become the set of "a".
// Duplicates merge, so ["a", "a"] gives one entry.
std::optional<QSet<QString>> readStringSet(JsonObjectReader& reader, QStringView key) {
    const std::optional<QJsonArray> array = reader.array(key);
    if (!array)
        return std::nullopt;
    QSet<QString> strings;
    for (const QJsonValue& element : *array) {
        if (!element.isString()) {
            reader.fail(QStringLiteral("unexpected value in \"%1\"").arg(key));
            return std::nullopt;
        }
        strings.insert(element.toString());
    }
    return strings;
}

QJsonArray encodeStringSet(const QSet<QString>& strings) {
    // The iteration order of a `QSet` is unspecified and can differ between runs; sorting makes
    // equal sets give equal arrays.
    QStringList sorted(strings.begin(), strings.end());
    std::sort(sorted.begin(), sorted.end());
    return QJsonArray::fromStringList(sorted);
}

std::optional<FocusSettings> decodeFocus(const QJsonObject& object) {
    JsonObjectReader reader(object);
    // Starts from the older strengths, not from `defaults()`. A stored {"enabled": true} decodes
    // to `dimOpacity` 0.05 and revision 0, while settings without any "focus" object keep the
    // focus settings of `SettingsRecord::defaults()`.
    FocusSettings focus = FocusSettings::absentKeyValues();
    assign(focus.enabled, reader.boolean(u"enabled"));
    // The targets are optional themselves, so they are assigned directly: none is their value for
    // a missing key.
    focus.targetBundleIdentifier = reader.string(u"targetBundleIdentifier");
    focus.targetProcessIdentifier = reader.integer<qint32>(u"targetProcessIdentifier");
    focus.targetName = reader.string(u"targetName");
    assign(focus.dimOpacity, reader.number(u"dimOpacity"));
    assign(focus.blurOpacity, reader.number(u"blurOpacity"));
    assign(focus.washOpacity, reader.number(u"washOpacity"));
    assign(focus.grainOpacity, reader.number(u"grainOpacity"));
    assign(focus.padding, reader.number(u"padding"));
    assign(focus.cornerRadius, reader.number(u"cornerRadius"));
    assign(focus.centerFocusedWindow, reader.boolean(u"centerFocusedWindow"));
    assign(focus.restoreWindowFrameOnExit, reader.boolean(u"restoreWindowFrameOnExit"));
    assign(focus.visualDefaultsRevision, reader.integer<int>(u"visualDefaultsRevision"));
    assign(focus.captureMode, reader.string(u"captureMode"));
    if (!reader.ok())
        return std::nullopt;
    return focus;
}

// The strengths and their revision are written every time, even at their default values. An object
// written here therefore never picks up values from `absentKeyValues` when it is read back.
QJsonObject encodeFocus(const FocusSettings& focus) {
    QJsonObject object{
        {QStringLiteral("enabled"), focus.enabled},
        {QStringLiteral("dimOpacity"), focus.dimOpacity},
        {QStringLiteral("blurOpacity"), focus.blurOpacity},
        {QStringLiteral("washOpacity"), focus.washOpacity},
        {QStringLiteral("grainOpacity"), focus.grainOpacity},
        {QStringLiteral("padding"), focus.padding},
        {QStringLiteral("cornerRadius"), focus.cornerRadius},
        {QStringLiteral("centerFocusedWindow"), focus.centerFocusedWindow},
        {QStringLiteral("restoreWindowFrameOnExit"), focus.restoreWindowFrameOnExit},
        {QStringLiteral("visualDefaultsRevision"), focus.visualDefaultsRevision},
        {QStringLiteral("captureMode"), focus.captureMode},
    };
    // A target that is not set is left out; no null is written.
    if (focus.targetBundleIdentifier)
        object.insert(QStringLiteral("targetBundleIdentifier"), *focus.targetBundleIdentifier);
    if (focus.targetProcessIdentifier)
        object.insert(QStringLiteral("targetProcessIdentifier"), *focus.targetProcessIdentifier);
    // Each target member is written on its own account, so a name can be stored without a process
    // id.
    if (focus.targetName)
        object.insert(QStringLiteral("targetName"), *focus.targetName);
    return object;
}

} // namespace

std::optional<SettingsRecord> SettingsCodec::decode(const QJsonValue& json) {
    if (!json.isObject())
        return std::nullopt;
    JsonObjectReader reader(json.toObject());
    // Missing keys keep these defaults, so an empty object decodes to exactly
    // `SettingsRecord::defaults()`.
    SettingsRecord record = SettingsRecord::defaults();
    assign(record.onboardingCompleted, reader.boolean(u"onboardingCompleted"));
    assign(record.launcherHotkey, readNested(reader, u"launcherHotkey", decodeKeyCombo));
    assign(record.claudeHotkey, readNested(reader, u"claudeHotkey", decodeKeyCombo));
    assign(record.focusHotkey, readNested(reader, u"focusHotkey", decodeKeyCombo));
    assign(record.snippetExpansionEnabled, reader.boolean(u"snippetExpansionEnabled"));
    assign(record.launcherPanelPositions,
           readNested(reader, u"launcherPanelPositions", decodePositions));
    assign(record.completedPlaceholderHintIDs,
           readStringSet(reader, u"completedPlaceholderHintIDs"));
    assign(record.launchAtLoginPrompted, reader.boolean(u"launchAtLoginPrompted"));
    assign(record.focus, readNested(reader, u"focus", decodeFocus));
    // An empty array is a value, not a missing key: it replaces the default set with an empty one.
    assign(record.disabledProviderIDs, readStringSet(reader, u"disabledProviderIDs"));
    // The id is not compared with the known themes; `themeForID` maps an unknown one to the system
    // theme when it is looked up.
    assign(record.launcherThemeID, reader.string(u"launcherThemeID"));
    // All or nothing: a failure in any member, nested ones included, gives none instead of a
    // record that mixes stored values with defaults.
    if (!reader.ok())
        return std::nullopt;
    return record;
}

// The keys must match those in `decode` letter for letter, since a key that `decode` does not know
// would read back as its default. All members are written, defaults too, so a saved file does not
// change its meaning when the defaults do.
QJsonValue SettingsCodec::encode(const SettingsRecord& record) {
    return QJsonObject{
        {QStringLiteral("onboardingCompleted"), record.onboardingCompleted},
        {QStringLiteral("launcherHotkey"), encodeKeyCombo(record.launcherHotkey)},
        {QStringLiteral("claudeHotkey"), encodeKeyCombo(record.claudeHotkey)},
        {QStringLiteral("focusHotkey"), encodeKeyCombo(record.focusHotkey)},
        {QStringLiteral("snippetExpansionEnabled"), record.snippetExpansionEnabled},
        {QStringLiteral("launcherPanelPositions"),
         Json::fromMap(record.launcherPanelPositions, encodePosition)},
        {QStringLiteral("completedPlaceholderHintIDs"),
         encodeStringSet(record.completedPlaceholderHintIDs)},
        {QStringLiteral("launchAtLoginPrompted"), record.launchAtLoginPrompted},
        {QStringLiteral("focus"), encodeFocus(record.focus)},
        {QStringLiteral("disabledProviderIDs"), encodeStringSet(record.disabledProviderIDs)},
        {QStringLiteral("launcherThemeID"), record.launcherThemeID},
    };
}

} // namespace Orv
