// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/SettingsCodec.h"
#include "Core/Settings/SettingsStore.h"
#include "Core/Storage/Json.h"
#include "Core/Storage/StoreFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "SettingsRecordPrinting.h"
#include "StoreFiles.h"

#include <QFile>
#include <QSignalSpy>

#include <functional>

using Orv::FocusSettings;
using Orv::KeyCombo;
using Orv::SettingsRecord;
using Orv::Testing::finishTurnAndWrites;
using Orv::Testing::readFileBytes;
using Orv::Testing::writeFileBytes;

namespace {

using Edit = std::function<void(SettingsRecord&)>;

// Lets a test state only how the expected record differs from the defaults: the edit runs on a
// local copy, so the shared defaults stay as they are for the next caller.
SettingsRecord edited(const Edit& edit) {
    SettingsRecord record = SettingsRecord::defaults();
    edit(record);
    return record;
}

QString settingsPath() {
    return Orv::StoreFolder::filePath(u"settings.json");
}

// Every field away from its default, and a focus target set.
SettingsRecord everythingSet() {
    return edited([](SettingsRecord& r) {
        r.onboardingCompleted = true;
        r.launcherHotkey = {36, KeyCombo::Command};
        // A combination of two zeros is still a value. It has to come back as {0, 0} and not as
        // the default {49, 0x0A0000}.
        r.claudeHotkey = {0, 0};
        // 4294967295 is the largest key code that fits in 32 bits; the reading rows below show
        // that 4294967296 is refused.
        r.focusHotkey = {4294967295u, 0x1e0000 | 0x1};
        r.snippetExpansionEnabled = true;
        // The coordinates cover a fraction, a negative number and zero, so the round trip would
        // show rounding, clamping or a zero taken for a missing value.
        r.launcherPanelPositions = {{QStringLiteral("screen-1"), {120.5, -40}},
                                    {QStringLiteral("screen-2"), {0, 800}}};
        r.completedPlaceholderHintIDs = {QStringLiteral("orv.hint.b"),
                                         QStringLiteral("orv.hint.a")};
        r.launchAtLoginPrompted = true;
        r.focus.enabled = true;
        r.focus.targetBundleIdentifier = QStringLiteral("org.gnome.Nautilus");
        r.focus.targetProcessIdentifier = 4242;
        r.focus.targetName = QStringLiteral("Files");
        r.focus.dimOpacity = 0.3;
        r.focus.blurOpacity = 0.5;
        r.focus.washOpacity = 0.25;
        // Zero differs from the default of 0.12, so a reader that took zero for "not set" would
        // fail the round trip.
        r.focus.grainOpacity = 0;
        r.focus.padding = 12;
        r.focus.cornerRadius = 4.5;
        r.focus.centerFocusedWindow = true;
        r.focus.restoreWindowFrameOnExit = false;
        // One below the default of 3. It must come back as 2, so loading may not raise the
        // revision by itself.
        r.focus.visualDefaultsRevision = 2;
        r.focus.captureMode = QStringLiteral("live");
        r.disabledProviderIDs = {QStringLiteral("orv.calculator")};
        r.launcherThemeID = QStringLiteral("forest");
    });
}

} // namespace

// QTest keeps table values by meta-type, so addColumn and QFETCH need this for SettingsRecord. It
// has to stand at global scope and before the first use.
Q_DECLARE_METATYPE(SettingsRecord)

class SettingsStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data table, so no row
    // sees the settings file of the row before it.
    void init() { m_environment = std::make_unique<Orv::Testing::StoreTestEnvironment>(); }
    // Ends the old environment before the next init() builds one. With the assignment in init()
    // alone, the new one would be built while the old one still existed.
    void cleanup() { m_environment.reset(); }

    void defaults() {
        const SettingsRecord& record = SettingsRecord::defaults();
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. The masks are in hex here and in decimal in the file: 0x120000 is 1179648.
        QCOMPARE(record.launcherHotkey, (KeyCombo{49, 0x120000}));
        QCOMPARE(record.claudeHotkey, (KeyCombo{49, 0x0A0000}));
        QCOMPARE(record.focusHotkey, (KeyCombo{3, 0x0C0000}));
        QCOMPARE(record.launcherThemeID, QStringLiteral("system"));
        QCOMPARE(record.focus.dimOpacity, 0.18);
        QCOMPARE(record.focus.blurOpacity, 0.85);
        QCOMPARE(record.focus.washOpacity, 0.16);
        QCOMPARE(record.focus.grainOpacity, 0.12);
        QCOMPARE(record.focus.visualDefaultsRevision, 3);
        QVERIFY(!record.focus.targetBundleIdentifier);
    }

    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<SettingsRecord>("expected");
        // Defaults alone can't tell an accepted file from a refused one, since both may give the
        // same record; this column tells them apart.
        QTest::addColumn<bool>("unreadable"); // moved aside at the first save

        const SettingsRecord defaults = SettingsRecord::defaults();
        const auto row = [](const char* name, const QByteArray& file, const SettingsRecord& record,
                            bool unreadable = false) {
            QTest::newRow(name) << file << record << unreadable;
        };
        // One bad value costs the whole file: the expected record is the complete defaults, not
        // the defaults merged with the values that could be read.
        const auto rejected = [&](const char* name, const QByteArray& file) {
            row(name, file, defaults, true);
        };

        // No bytes at all counts as unreadable, while the empty object in the next row is a valid
        // file with every key absent.
        rejected("empty file", "");
        row("empty object", "{}", defaults);
        row("only onboardingCompleted", R"({"onboardingCompleted": true})",
            edited([](SettingsRecord& r) { r.onboardingCompleted = true; }));
        row("nulls take the defaults",
            R"({"onboardingCompleted": null, "launcherHotkey": null, "focus": null,
                "launcherPanelPositions": null, "disabledProviderIDs": null,
                "launcherThemeID": null})",
            defaults);
        // A focus object that is present but empty gives absentKeyValues(), whereas a missing or
        // null focus gives the ordinary defaults. The two cases must stay apart in the reader.
        row("empty focus takes the absent-key values", R"({"focus": {}})",
            edited([](SettingsRecord& r) { r.focus = FocusSettings::absentKeyValues(); }));
        // Inside focus a null counts as an absent key, so only enabled and targetName differ from
        // absentKeyValues().
        row("focus without strengths keeps its other keys",
            R"({"focus": {"enabled": true, "dimOpacity": null, "restoreWindowFrameOnExit": null,
                          "targetName": "Files"}})",
            edited([](SettingsRecord& r) {
                r.focus = FocusSettings::absentKeyValues();
                r.focus.enabled = true;
                r.focus.targetName = QStringLiteral("Files");
            }));
        row("unknown keys are ignored",
            R"({"launcherThemeID": "sand", "futureOption": [1, 2], "focus": {"extra": true}})",
            edited([](SettingsRecord& r) {
                r.launcherThemeID = QStringLiteral("sand");
                r.focus = FocusSettings::absentKeyValues();
            }));
        row("a theme id naming no theme is kept", R"({"launcherThemeID": "Dark"})",
            edited([](SettingsRecord& r) { r.launcherThemeID = QStringLiteral("Dark"); }));
        // 3.0 and 786432.0 are whole, so they are read as 3 and 0x0C0000, which is the default
        // focus hotkey. The row passes only if the file is also not reported as unreadable.
        row("whole numbers written as doubles",
            R"({"focusHotkey": {"keyCode": 3.0, "modifierMask": 786432.0}})", defaults);

        rejected("key combination with only keyCode", R"({"launcherHotkey": {"keyCode": 49}})");
        // Null is accepted for a whole combination but not for one of its parts, so a combination
        // is never half read and half filled in.
        rejected("key combination with a null mask",
                 R"({"claudeHotkey": {"keyCode": 49, "modifierMask": null}})");
        rejected("key code beyond 32 bits",
                 R"({"focusHotkey": {"keyCode": 4294967296, "modifierMask": 0}})");
        rejected("negative modifier mask",
                 R"({"focusHotkey": {"keyCode": 3, "modifierMask": -1}})");
        rejected("panel position without y", R"({"launcherPanelPositions": {"s": {"x": 10}}})");
        rejected("panel position not an object", R"({"launcherPanelPositions": {"s": [1, 2]}})");
        rejected("Boolean as a string", R"({"onboardingCompleted": "true"})");
        rejected("Boolean as a number", R"({"snippetExpansionEnabled": 1})");
        rejected("theme id as a number", R"({"launcherThemeID": 3})");
        rejected("set as a string", R"({"disabledProviderIDs": "orv.calculator"})");
        rejected("set with a number", R"({"completedPlaceholderHintIDs": ["a", 1]})");
        rejected("focus as an array", R"({"focus": []})");
        rejected("focus strength as a string", R"({"focus": {"dimOpacity": "0.5"}})");
        // The test is whether the number is whole, not how it is written: 3.0 passes for a key
        // code above, 1.5 fails here.
        rejected("focus process id not whole", R"({"focus": {"targetProcessIdentifier": 1.5}})");
        rejected("focus revision as a Boolean", R"({"focus": {"visualDefaultsRevision": true}})");
        rejected("not JSON", R"({"onboardingCompleted": true)");
        // Valid JSON, but the top level has to be an object.
        rejected("array", "[]");
    }
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(SettingsRecord, expected);
        QFETCH(bool, unreadable);
        // Stands before the store so that it also catches what is logged while the store is being
        // built and read.
        Orv::Testing::LogCapture log;
        QVERIFY(writeFileBytes(settingsPath(), file));
        Orv::SettingsStore store;
        QCOMPARE(store.record(), expected);
        QVERIFY(!store.pendingWrite());
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(settingsPath()), file); // nothing is written until a save

        // Saving without a change is what sets an unreadable file aside, under the same name with
        // ".unreadable" added. A readable file must leave no such copy.
        store.save();
        finishTurnAndWrites();
        QCOMPARE(QFile::exists(settingsPath() + QStringLiteral(".unreadable")), unreadable);
        // A refused file is logged once over the read and the save together, and a good one not at
        // all.
        QCOMPARE(log.lines().size(), unreadable ? 1 : 0);
    }

    void write_isPrettySortedAndLeavesUnsetTargetsOut() {
        Orv::SettingsStore store;
        QVERIFY(store.updateRecord([](SettingsRecord& r) {
            r.onboardingCompleted = true;
            // Given as files then apps, and expected in the file as apps then files, so the output
            // doesn't depend on the order of insertion.
            r.disabledProviderIDs = {QStringLiteral("orv.files"), QStringLiteral("orv.apps")};
        }));
        // updateRecord() leaves the write pending, so the file can be compared only after this has
        // let it finish.
        finishTurnAndWrites();
        QCOMPARE(readFileBytes(settingsPath()), QByteArray(R"({
  "claudeHotkey" : {
    "keyCode" : 49,
    "modifierMask" : 655360
  },
  "completedPlaceholderHintIDs" : [],
  "disabledProviderIDs" : [
    "orv.apps",
    "orv.files"
  ],
  "focus" : {
    "blurOpacity" : 0.85,
    "captureMode" : "snapshot",
    "centerFocusedWindow" : false,
    "cornerRadius" : 8,
    "dimOpacity" : 0.18,
    "enabled" : false,
    "grainOpacity" : 0.12,
    "padding" : 0,
    "restoreWindowFrameOnExit" : true,
    "visualDefaultsRevision" : 3,
    "washOpacity" : 0.16
  },
  "focusHotkey" : {
    "keyCode" : 3,
    "modifierMask" : 786432
  },
  "launchAtLoginPrompted" : false,
  "launcherHotkey" : {
    "keyCode" : 49,
    "modifierMask" : 1179648
  },
  "launcherPanelPositions" : {},
  "launcherThemeID" : "system",
  "onboardingCompleted" : true,
  "snippetExpansionEnabled" : false
})"));
    }

    void write_thenRead_givesTheSameRecord() {
        {
            // The store is gone before the writes are finished, so a write once queued must not
            // need the store that asked for it.
            Orv::SettingsStore store;
            QVERIFY(store.updateRecord([](SettingsRecord& r) { r = everythingSet(); }));
        }
        finishTurnAndWrites();
        const QByteArray file = readFileBytes(settingsPath());
        QVERIFY(file.contains(R"("targetProcessIdentifier" : 4242)"));
        QCOMPARE(Orv::SettingsStore().record(), everythingSet());
    }

    // The file is built from the record alone, and a key the record has no field for is lost at
    // the next save. The known theme id beside it survives.
    void save_dropsUnknownKeys() {
        QVERIFY(
            writeFileBytes(settingsPath(), R"({"futureOption": 1, "launcherThemeID": "dark"})"));
        Orv::SettingsStore store;
        store.updateRecord([](SettingsRecord& r) { r.onboardingCompleted = true; });
        finishTurnAndWrites();
        const QByteArray file = readFileBytes(settingsPath());
        QVERIFY(!file.contains("futureOption"));
        QVERIFY(file.contains(R"("launcherThemeID" : "dark")"));
    }

    void setRecord_notifiesOnlyARealChangeAndDoesNotSave() {
        Orv::SettingsStore store;
        QSignalSpy changes(&store, &Orv::SettingsStore::recordChanged);
        store.setRecord(SettingsRecord::defaults());
        QCOMPARE(changes.size(), 0);
        store.setRecord(edited([](SettingsRecord& r) { r.focus.padding = 2; }));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(store.record().focus.padding, 2.0);
        QVERIFY(!store.pendingWrite());
        // Lets a deferred write happen if there is one; checking for the file straight away would
        // prove nothing.
        finishTurnAndWrites();
        QVERIFY(!QFile::exists(settingsPath()));
    }

    void updateRecord_savesOnlyARealChange() {
        Orv::SettingsStore store;
        QSignalSpy changes(&store, &Orv::SettingsStore::recordChanged);
        // The edit runs but assigns the value already there. The result is false because the
        // record is unchanged, whatever the edit did to get there.
        QVERIFY(!store.updateRecord([](SettingsRecord& r) { r.launcherThemeID = u"system"_qs; }));
        QVERIFY(!store.pendingWrite());
        QCOMPARE(changes.size(), 0);

        QVERIFY(store.updateRecord([](SettingsRecord& r) {
            r.launcherPanelPositions.insert(QStringLiteral("screen"), {1, 2});
        }));
        // Checked before the event loop turns: the write is still waiting, while the change signal
        // has already been sent.
        QVERIFY(store.pendingWrite());
        QCOMPARE(changes.size(), 1);
        finishTurnAndWrites();
        // A second store reads the file afresh, so the position is shown to have reached the disk
        // and not just the first store's memory.
        QCOMPARE(Orv::SettingsStore().record().launcherPanelPositions.value(u"screen"_qs),
                 (Orv::LauncherPanelPosition{1, 2}));
    }

private:
    std::unique_ptr<Orv::Testing::StoreTestEnvironment> m_environment;
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ORV_TEST_MAIN(SettingsStoreTest)
#include "tst_SettingsStore.moc"
