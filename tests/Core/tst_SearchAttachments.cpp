// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PastedAttachment.h"
#include "Core/Search/SearchPlaceholderHint.h"
#include "OrvTest.h"
#include "SearchFakes.h"
#include "StoreFiles.h"

#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::LauncherMode;
using Orv::PastedAttachment;
using Orv::PastedAttachments;
using Orv::SearchPlaceholderHint;
using namespace Orv::Testing;

// The search model's side of the pasted attachments (the query they sit in,
// resets and modes they outlive), its inline completion and its hints.
class SearchAttachmentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The number comes from a counter that outlives removing one attachment, clearing the list,
    // resetting the model and entering a mode. Two texts are registered before those steps, so the
    // next one must be #3 although the list has been emptied; starting again at #1 could make an
    // old token in a query stand for a new text.
    void tokenNumbers_neverStartAgain() {
        AppsSearchHarness f;
        const QString longText = QString(300, u'x');
        QCOMPARE(*f.model.attachments().registerText(longText), u"[Pasted text #1 +1 lines]"_s);
        // Taken while the list holds one entry, so this is the id of text #1.
        const QUuid first = f.model.attachments().list().first().id;
        QCOMPARE(*f.model.attachments().registerText(longText), u"[Pasted text #2 +1 lines]"_s);
        f.model.removeAttachment(first);
        f.model.attachments().clear();
        f.model.reset();
        f.model.enterMode(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s));
        // Few characters but many lines: eleven line breaks make twelve lines, where the 300
        // characters without a break counted as one.
        QCOMPARE(*f.model.attachments().registerText(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"_s),
                 u"[Pasted text #3 +12 lines]"_s);
        QCOMPARE(f.model.attachments().pasteCounter(), 3);
        drainEventLoop();
        // Entering the mode started a search. Once the loop has let it reach the provider,
        // answering what is pending lets it end before the harness goes.
        f.apps->answerAll();
    }

    void removeAttachment_takesATextsTokenOutOfTheQuery_data() {
        // <t> stands for the removed attachment's token, <k> for the other's.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("after");
        // Taking out both tokens leaves two spaces, "and", two spaces, the kept token and a space.
        // Trimming touches the ends only, so the double space inside stays.
        QTest::newRow("every occurrence, then trimmed") << u" <t> and <t> <k> "_s << u"and  <k>"_s;
        // The closing part of the token was edited away, so the whole token is not found and its
        // remains stay as typed text. The attachment goes all the same, and the query is still
        // trimmed.
        QTest::newRow("token edited out: only trimmed")
            << u"  [Pasted text #1 <k> "_s << u"[Pasted text #1 <k>"_s;
    }
    void removeAttachment_takesATextsTokenOutOfTheQuery() {
        QFETCH(QString, query);
        QFETCH(QString, after);
        AppsSearchHarness f;
        // Registered first, so it is the entry that list().first() gives for the removal below.
        const QString removed = *f.model.attachments().registerText(QString(300, u'x'));
        const QString kept = *f.model.attachments().registerText(QString(300, u'y'));
        f.model.setQuery(query.replace(u"<t>"_s, removed).replace(u"<k>"_s, kept));
        f.model.removeAttachment(f.model.attachments().list().first().id);
        QCOMPARE(f.model.query(), after.replace(u"<k>"_s, kept));
        QCOMPARE(f.model.attachments().list().size(), 1);
        QCOMPARE(f.model.attachments().list().first().token, kept);
    }

    // An id that matches nothing must leave even the outer spaces of the query alone, unlike the
    // removal of a text, which trims them.
    void removeAttachment_unknownIdChangesNothing() {
        AppsSearchHarness f;
        f.model.attachments().registerText(QString(300, u'x'));
        f.model.setQuery(u" spaced "_s);
        QSignalSpy attachments(&f.model.attachments(), &PastedAttachments::attachmentsChanged);
        f.model.removeAttachment(QUuid::createUuid());
        QCOMPARE(attachments.size(), 0);
        QCOMPARE(f.model.query(), u" spaced "_s);
    }

    void removeAttachment_anImageLeavesTheQueryAndTakesItsFile() {
        AppsSearchHarness f;
        f.model.setQuery(u" typed "_s);
        f.model.attachments().registerImage(QByteArray("png bytes"));
        // A copy, so its id and url can still be used after the removal has taken the entry out of
        // the list.
        const PastedAttachment image = f.model.attachments().list().first();
        QCOMPARE(readFileBytes(image.url.toLocalFile()), QByteArray("png bytes"));
        f.model.removeAttachment(image.id);
        QVERIFY(!QFile::exists(image.url.toLocalFile()));
        // An image has no token in the query, so nothing is cut out and the typed spaces are not
        // trimmed either.
        QCOMPARE(f.model.query(), u" typed "_s);
        QVERIFY(f.model.attachments().list().isEmpty());
    }

    // The ghost is what remains of the first row's title after the typed part, followed by " -
    // Open". An empty optional means that no completion is offered.
    void inlineCompletion_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("score");
        QTest::addColumn<std::optional<QString>>("ghost");
        QTest::newRow("rest of the title")
            << u"sa"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        QTest::newRow("whole title")
            << u"Safari"_s << u"Safari"_s << 1000.0 << std::optional(u" - Open"_s);
        QTest::newRow("trimmed, case folded")
            << u" SA\n"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        // The typed letter carries the diacritic here and the title has none, so both sides have
        // to be folded before they are compared.
        QTest::newRow("diacritics folded")
            << u"sä"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        // The title spells its fourth letter as "e" plus a combining accent, so the four typed
        // characters cover five code units. Dropping only four units would leave the accent at the
        // head of the ghost.
        QTest::newRow("whole characters dropped")
            << u"cafe"_s << u"Cafe\u0301 Noir"_s << 900.0 << std::optional(u" Noir - Open"_s);
        QTest::newRow("one character")
            << u"s"_s << u"Safari"_s << 900.0 << std::optional<QString>();
        // One point under the limit, with a query that completes at 900.
        QTest::newRow("score below 820")
            << u"sa"_s << u"Safari"_s << 819.0 << std::optional<QString>();
        QTest::newRow("match not at the start")
            << u"fari"_s << u"Safari"_s << 900.0 << std::optional<QString>();
    }
    void inlineCompletion() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(double, score);
        QFETCH(std::optional<QString>, ghost);
        AppsSearchHarness f;
        QVERIFY(!f.model.inlineCompletion());
        auto first = std::make_shared<FixedResult>(u"first"_s, score, title);
        // One point less keeps this row second, while its wish to be selected moves the selection
        // onto it. The completion must still come from the first row.
        auto second = std::make_shared<FixedResult>(u"second"_s, score - 1, u"Other"_s);
        second->prefersSelected = true;
        f.show(query, {first, second});
        QCOMPARE(f.model.selected(), 1); // the first row counts, not the selected one
        QCOMPARE(f.model.inlineCompletion(), ghost);
    }

    void placeholderHints_areUsedUpByEnteringTheirModes_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("modeID");
        QTest::addColumn<QString>("used"); // empty: no hint
        QTest::newRow("calendar") << u"orv.calendar"_s << u"orv.calendar.mode"_s << u"calendar"_s;
        QTest::newRow("contacts") << u"orv.contacts"_s << u"orv.contacts.mode"_s << u"contacts"_s;
        QTest::newRow("reminders")
            << u"orv.reminders"_s << u"orv.reminders.mode"_s << u"reminders"_s;
        QTest::newRow("clipboard")
            << u"orv.clipboard"_s << u"orv.clipboard.mode"_s << u"clipboard"_s;
        QTest::newRow("settings") << u"orv.settings"_s << u"orv.settings.mode"_s << u"settings"_s;
        QTest::newRow("focus") << u"orv.focus"_s << u"orv.focus.mode"_s << u"focus"_s;
        // Two hints belong to the same owner, and the mode id decides between them: this one mode
        // uses up "claude", while the other agent mode below uses up "agents".
        QTest::newRow("claude") << u"orv.agents"_s << u"orv.agent.orv-claude"_s << u"claude"_s;
        QTest::newRow("another agent") << u"orv.agents"_s << u"orv.agent.codex"_s << u"agents"_s;
        QTest::newRow("another provider") << u"orv.files"_s << u"orv.files.mode"_s << QString();
    }
    void placeholderHints_areUsedUpByEnteringTheirModes() {
        QFETCH(QString, owner);
        QFETCH(QString, modeID);
        QFETCH(QString, used);
        AppsSearchHarness f;
        QCOMPARE(f.model.visiblePlaceholderHints(), f.contributions.placeholderHints());
        QCOMPARE(f.contributions.placeholderHints().size(), 8);
        const LauncherMode mode = modeOwnedBy(owner, modeID);
        f.model.enterMode(mode); // the panel controller's way in uses no hint
        QCOMPARE(f.model.visiblePlaceholderHints().size(), 8);
        f.model.exitMode();

        f.model.markPlaceholderHintCompleted(mode);
        // Marking the same mode twice must have the effect of marking it once.
        f.model.markPlaceholderHintCompleted(mode);
        // The expected list is the full one less the used hint, so the comparison also checks that
        // the others keep their order.
        QList<SearchPlaceholderHint> expected = f.contributions.placeholderHints();
        expected.removeIf([&](const SearchPlaceholderHint& hint) { return hint.id == used; });
        QCOMPARE(f.model.visiblePlaceholderHints(), expected);
        finishTurnAndWrites();
        // A newly made store reads the record back, which shows that the used hint was written out
        // and not merely remembered by the model.
        QCOMPARE(Orv::SettingsStore().record().completedPlaceholderHintIDs,
                 used.isEmpty() ? QSet<QString>() : QSet<QString>{used});
        drainEventLoop();
    }
};

ORV_TEST_MAIN(SearchAttachmentsTest)
#include "tst_SearchAttachments.moc"
