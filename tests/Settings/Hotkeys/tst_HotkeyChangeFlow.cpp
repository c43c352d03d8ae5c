// SPDX-License-Identifier: GPL-3.0-or-later
// How a hot-key row changes its hot key, over the real settings store in a
// private folder ("settings.json" read back from disk) and a recording fake
// of the application's hook; and the Hotkeys pane's rows over three flows.

#include "Core/Settings/SettingsStore.h"
#include "OrvTest.h"
#include "Settings/Hotkeys/HotkeyChangeFlow.h"
#include "Settings/Hotkeys/HotkeyRows.h"
#include "StoreFiles.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Error = HotkeyManager::HotkeyManagerError;
using Answer = std::optional<Error>;

constexpr KeyCombo launcherDefault{49, 0x120000}; // Ctrl+Shift+Space
constexpr KeyCombo claudeDefault{49, 0x0A0000};   // Alt+Shift+Space
constexpr KeyCombo ctrlAltK{40, 0x180000};
constexpr KeyCombo ctrlSpace{49, 0x100000};

const Answer refused =
    HotkeyManager::RegistrationFailed{{GlobalHotkey::HotkeyError::Kind::registerFailed, 10}};
const Answer inUse = HotkeyManager::AlreadyBound{ctrlAltK, u"orv.focus.toggle"_s};

// A settings store in the test's folder and a hook that records each call
// and answers what it is told.
struct Fixture {
    StoreTestEnvironment environment;
    SettingsStore store;
    QList<KeyCombo> calls;
    Answer answer;

    SettingsCallbacks::ComboChange hook() {
        return [this](const KeyCombo& combo) {
            calls.append(combo);
            return answer;
        };
    }
    // The combination "settings.json" holds under `key`; none without a file.
    std::optional<KeyCombo> onDisk(const QString& key) const {
        finishTurnAndWrites();
        const QByteArray bytes = readFileBytes(store.filePath());
        if (bytes.isEmpty())
            return std::nullopt;
        const QJsonObject combo = QJsonDocument::fromJson(bytes).object().value(key).toObject();
        return KeyCombo{quint32(combo.value(u"keyCode"_s).toInteger()),
                        quint64(combo.value(u"modifierMask"_s).toInteger())};
    }
    QByteArray fileBytes() const {
        finishTurnAndWrites();
        return readFileBytes(store.filePath());
    }
};

} // namespace

class HotkeyChangeFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The hook's three outcomes for a new combination and for the stored one:
    // the new one is saved before the hook runs and stays whatever it
    // answers; the stored one writes nothing; the hook runs every time.
    void changeStoresBindsAndNotes_data() {
        QTest::addColumn<int>("outcome"); // an index into `outcomes`
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<QString>("note");
        for (const bool fresh : {true, false}) {
            const char* what = fresh ? "new combination" : "stored combination";
            QTest::addRow("%s, bound", what) << 0 << fresh << QString();
            QTest::addRow("%s, already bound", what) << 1 << fresh << u"Already in use"_s;
            QTest::addRow("%s, refused", what) << 2 << fresh << u"Couldn't register"_s;
        }
    }
    void changeStoresBindsAndNotes() {
        QFETCH(int, outcome);
        QFETCH(bool, fresh);
        QFETCH(QString, note);
        const Answer outcomes[] = {Answer(), inUse, refused};
        const Answer answer = outcomes[outcome];
        Fixture f;
        f.store.updateRecord([](SettingsRecord& record) { record.claudeHotkey = ctrlSpace; });
        const QByteArray before = f.fileBytes();
        QCOMPARE(f.onDisk(u"claudeHotkey"_s), std::optional(ctrlSpace));

        f.answer = answer;
        // The hook sees the settings already saved.
        QList<KeyCombo> storedAtCall;
        const auto recording = f.hook();
        const HotkeyChangeFlow flow(
            f.store, &SettingsRecord::claudeHotkey,
            [&](const KeyCombo& combo) {
                storedAtCall.append(f.store.record().claudeHotkey);
                return recording(combo);
            },
            HotkeyChangeFlow::couldNotRegisterNote.toString());
        const KeyCombo requested = fresh ? ctrlAltK : ctrlSpace;
        QCOMPARE(flow.change(requested), note);
        QCOMPARE(f.calls, QList<KeyCombo>{requested});
        QCOMPARE(storedAtCall, QList<KeyCombo>{requested});
        QCOMPARE(f.onDisk(u"claudeHotkey"_s), std::optional(requested));
        if (!fresh)
            QCOMPARE(f.fileBytes(), before);
        QCOMPARE(flow.current(), requested);
        // Nothing else of the record moved.
        QCOMPARE(f.store.record().launcherHotkey, launcherDefault);
    }

    void theOnboardingSaysCouldNotBind() {
        Fixture f;
        f.answer = refused;
        const HotkeyChangeFlow flow(f.store, &SettingsRecord::launcherHotkey, f.hook(),
                                    HotkeyChangeFlow::couldNotBindNote.toString());
        QCOMPARE(flow.change(ctrlAltK), u"Couldn't bind"_s);
        f.answer = inUse;
        QCOMPARE(flow.change(ctrlSpace), u"Already in use"_s);
    }

    void resetStoresTheDefault() {
        Fixture f;
        const HotkeyChangeFlow flow(f.store, &SettingsRecord::claudeHotkey, f.hook(),
                                    HotkeyChangeFlow::couldNotRegisterNote.toString());
        QVERIFY(flow.isDefault());
        QCOMPARE(flow.change(ctrlSpace), QString());
        QVERIFY(!flow.isDefault());
        QCOMPARE(flow.reset(), QString());
        QCOMPARE(f.calls, (QList<KeyCombo>{ctrlSpace, claudeDefault}));
        QCOMPARE(f.onDisk(u"claudeHotkey"_s), std::optional(claudeDefault));
        QVERIFY(flow.isDefault());
        // A default recorded by hand is the default too; another mask is not.
        QCOMPARE(flow.change(KeyCombo{49, 0x0A0000}), QString());
        QVERIFY(flow.isDefault());
        QCOMPARE(flow.change(KeyCombo{49, 0x0A0000 | 0x100}), QString());
        QVERIFY(!flow.isDefault());
    }

    // A refusal in one row sets that row's note alone; a later success
    // clears it; a new pane starts with none.
    void rowsKeepTheirOwnNotes() {
        Fixture f;
        std::array<Answer, 3> answers;
        QList<std::pair<int, KeyCombo>> calls;
        const auto hook = [&](int row) {
            return [&, row](const KeyCombo& combo) {
                calls.append({row, combo});
                return answers[size_t(row)];
            };
        };
        HotkeyRows rows(f.store, SettingsCallbacks{hook(0), hook(1), hook(2), {}, {}});
        QCOMPARE(rows.rowCount(), 3);
        const auto role = [&](int row, HotkeyRows::Role name) {
            return rows.data(rows.index(row), name);
        };
        QCOMPARE(role(0, HotkeyRows::TitleRole).toString(), u"Open Launcher"_s);
        QCOMPARE(role(1, HotkeyRows::TitleRole).toString(), u"Toggle Focus"_s);
        QCOMPARE(role(1, HotkeyRows::SubtitleRole).toString(),
                 u"Focus current app, press again to turn off"_s);
        QCOMPARE(role(2, HotkeyRows::TitleRole).toString(), u"Open Claude"_s);
        QCOMPARE(role(0, HotkeyRows::ComboRole).value<KeyCombo>(), launcherDefault);
        QCOMPARE(role(1, HotkeyRows::ComboRole).value<KeyCombo>(), (KeyCombo{3, 0x0C0000}));
        QCOMPARE(role(2, HotkeyRows::ComboRole).value<KeyCombo>(), claudeDefault);
        for (int row = 0; row < 3; ++row)
            QVERIFY(role(row, HotkeyRows::IsDefaultRole).toBool());

        answers[2] = inUse;
        rows.record(2, launcherDefault);
        answers[1] = refused;
        rows.record(1, ctrlAltK);
        QCOMPARE(rows.note(0), QString());
        QCOMPARE(rows.note(1), u"Couldn't register"_s);
        QCOMPARE(rows.note(2), u"Already in use"_s);
        QCOMPARE(f.onDisk(u"claudeHotkey"_s), std::optional(launcherDefault));
        QVERIFY(!role(2, HotkeyRows::IsDefaultRole).toBool());

        answers[2] = {};
        rows.reset(2);
        QCOMPARE(rows.note(2), QString());
        QCOMPARE(rows.note(1), u"Couldn't register"_s);
        QVERIFY(role(2, HotkeyRows::IsDefaultRole).toBool());
        QCOMPARE(calls, (QList<std::pair<int, KeyCombo>>{
                            {2, launcherDefault}, {1, ctrlAltK}, {2, claudeDefault}}));

        // A change made elsewhere shows in the combinations.
        f.store.updateRecord([](SettingsRecord& record) { record.launcherHotkey = ctrlSpace; });
        QCOMPARE(role(0, HotkeyRows::ComboRole).value<KeyCombo>(), ctrlSpace);
        QVERIFY(!role(0, HotkeyRows::IsDefaultRole).toBool());

        rows.clearNotes();
        QCOMPARE(rows.note(1), QString());
        // Rows out of range do nothing.
        rows.record(3, ctrlAltK);
        rows.reset(-1);
        QCOMPARE(calls.size(), 3);
    }

    // A hand-edited file may name a key no keyboard has; reset still works.
    void aKeyCodeNoKeyHasCanBeReset() {
        Fixture f;
        f.store.updateRecord([](SettingsRecord& record) {
            record.launcherHotkey = KeyCombo{0x7f, 0x100000};
        });
        HotkeyRows rows(f.store, SettingsCallbacks{f.hook(), {}, {}, {}, {}});
        QCOMPARE(rows.data(rows.index(0), HotkeyRows::ComboRole).value<KeyCombo>(),
                 (KeyCombo{0x7f, 0x100000}));
        rows.reset(0);
        QCOMPARE(f.onDisk(u"launcherHotkey"_s), std::optional(launcherDefault));
    }
};

ORV_TEST_MAIN(HotkeyChangeFlowTest)
#include "tst_HotkeyChangeFlow.moc"
