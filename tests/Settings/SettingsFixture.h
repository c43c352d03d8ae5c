// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings feature installed over a search harness: the real settings
// store in the harness's private folder, a permission service over the fake
// probe, keys named on a US layout, the fake login item and the version
// line "0.1.0 (212)", the snippet and quicklink stores with an expander over
// the fake key tap, whose panes are registered as their feature's install
// registers them; the application's hooks record what they are asked.

#include "LauncherSearchFixture.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeKeyTap.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Platform/fake/FakeLoginItemService.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Panel/SettingsContext.h"
#include "Settings/SettingsInstall.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"
#include "Shell/Permissions/PermissionService.h"
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <array>
#include <optional>
#include <utility>

namespace Orv::Testing {

struct SettingsFixture : LauncherSearchFixture {
    FakePermissionProbe* probe = new FakePermissionProbe;
    PermissionService permissions{std::unique_ptr<PermissionProbe>(probe), clock};
    FakeKeyboardLayout layout = FakeKeyboardLayout::usEnglish();
    KeyComboTranslator keyCombos{layout};
    FakeLoginItemService loginItem;
    FakeClipboard clipboard;
    FakePasteKeystroke pasteKeystroke;
    FakeKeyTap keyTap;
    PlaceholderExpander placeholders{clipboard, clock};
    QuicklinkStore quicklinks;
    SnippetStore snippets;
    SnippetExpander snippetExpander{SnippetExpander::Services{keyTap, snippets, placeholders,
                                                              clipboard, pasteKeystroke, clock}};
    std::shared_ptr<SettingsProvider> provider = installSettings(
        contributions, commands,
        SettingsServices{settings, permissions, aliases, commands, keyCombos, hooks(), nullptr,
                         &loginItem, QStringLiteral("0.1.0 (212)")});
    QuicklinksPaneModel quicklinksPane{quicklinks};
    SnippetsPaneModel snippetsPane{SnippetsPaneModel::Services{snippets, settings, snippetExpander,
                                                               snippetExpander.runningSwitch()}};

    SettingsFixture() {
        contributions.registerSettingsPane(quicklinksPane.settingsPane());
        contributions.registerSettingsPane(snippetsPane.settingsPane());
    }
    // The view goes first, as the program's panel does: no pane outlives the
    // models it was made with.
    ~SettingsFixture() { view.reset(); }

    /// What the combination hooks answer, by hot key (0 launcher, 1 focus,
    /// 2 Claude), and the changes they were asked for, in order.
    std::array<std::optional<HotkeyManager::HotkeyManagerError>, 3> comboAnswers{};
    QList<std::pair<int, KeyCombo>> comboChanges;
    /// How many times "Re-run" and the panel position's "Reset" ran.
    int reRuns = 0;
    int positionResets = 0;

    /// The application's hooks as the fixture records them.
    SettingsCallbacks hooks() {
        const auto comboHook = [this](int hotkey) {
            return [this, hotkey](const KeyCombo& combo) {
                comboChanges.append({hotkey, combo});
                return comboAnswers[size_t(hotkey)];
            };
        };
        return SettingsCallbacks{comboHook(0), comboHook(1), comboHook(2), [this] { ++reRuns; },
                                 [this] { ++positionResets; }};
    }

    /// The ids "settings.json" holds as switched off, as written on disk.
    QStringList disabledOnDisk() const {
        finishTurnAndWrites();
        const QJsonObject record =
            QJsonDocument::fromJson(readFileBytes(settings.filePath())).object();
        QStringList ids;
        for (const QJsonValue& id : record.value(QStringLiteral("disabledProviderIDs")).toArray())
            ids << id.toString();
        ids.sort();
        return ids;
    }
};

} // namespace Orv::Testing
