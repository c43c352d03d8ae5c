// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakeApplicationLauncher.h"
#include "Platform/fake/FakePermissionProbe.h"
#include "Platform/fake/FakeSystemControl.h"
#include "SearchFakes.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Orv::Testing::AnsweringProvider;
using Orv::Testing::RecordingCommand;

// The fakes and test providers keep what they answer and hand it out from a
// coroutine. A `co_return` of a kept value that is not const moves it out,
// so the first caller gets it and every later one an emptied value: each is
// asked twice here.

namespace {

// Asks once and shows the answer as text, so every kind of answer compares alike.
using Ask = std::function<QString()>;

QString shown(const std::optional<QString>& answer) {
    return answer ? u"\"%1\""_s.arg(*answer) : u"none"_s;
}

} // namespace

Q_DECLARE_METATYPE(Ask)

class KeptAnswersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void askedAgain_answersTheSame_data() {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("expected");

        auto system = std::make_shared<Orv::FakeSystemControl>();
        system->setLockScreenShortcut(u"<Super>l"_s);
        QTest::newRow("lock screen shortcut")
            << Ask([system] { return shown(QCoro::waitFor(system->lockScreenShortcut())); })
            << u"\"<Super>l\""_s;

        auto probe = std::make_shared<Orv::FakePermissionProbe>();
        probe->setRequestError(u"refused"_s);
        QTest::newRow("permission request error") << Ask([probe] {
            return shown(QCoro::waitFor(probe->requestAccess(Orv::Permission::Accessibility)));
        }) << u"\"refused\""_s;

        auto launcher = std::make_shared<Orv::FakeApplicationLauncher>();
        launcher->launchError = u"no such program"_s;
        QTest::newRow("launch error") << Ask([launcher] {
            return shown(QCoro::waitFor(launcher->openApplication(u"a.desktop"_s, 0)));
        }) << u"\"no such program\""_s;

        auto provider = std::make_shared<AnsweringProvider>(
            u"kept"_s, 0, Orv::Testing::fixedResults({u"one"_s, u"two"_s}));
        QTest::newRow("provider results") << Ask([provider] {
            return Orv::Testing::idsOf(QCoro::waitFor(provider->search(Orv::SearchQuery())))
                .join(u',');
        }) << u"one,two"_s;

        auto command = std::make_shared<RecordingCommand>("kept.command");
        command->failure = u"could not run"_s;
        QTest::newRow("command failure") << Ask([command] {
            return shown(QCoro::waitFor(command->performReportingFailure(std::nullopt)));
        }) << u"\"could not run\""_s;
    }

    void askedAgain_answersTheSame() {
        QFETCH(Ask, ask);
        QFETCH(QString, expected);
        QCOMPARE(ask(), expected);
        QCOMPARE(ask(), expected);
    }
};

ORV_TEST_MAIN(KeptAnswersTest)
#include "tst_KeptAnswers.moc"
