// SPDX-License-Identifier: GPL-3.0-or-later
// Links in free text, and which of them are video-meeting links: the first
// accepted link in reading order, each service's rule, letter case,
// look-alike hosts, other schemes and the punctuation around a link. Then the
// service chip's choice by host alone.

#include "OrvTest.h"
#include "PersonalInfo/Calendar/LinkDetector.h"
#include "PersonalInfo/Calendar/MeetingLinks.h"

using namespace Qt::StringLiterals;
using namespace Orv;

// Runs texts and host names through the link code and compares the answers with tables of expected
// ones. LinkDetector::links finds the web links in a text, MeetingLinks::detect picks the first
// that a meeting service accepts, and MeetingLinks::serviceForHost names the service for a bare
// host. Links are compared as text after QUrl has parsed them, so scheme and host come back in
// lower case while the path keeps its letters. The look-alike rows matter most when a rule
// changes, since they hold hosts that a loose comparison would let through.
class MeetingLinksTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void links_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("none") << u"Room 4, second floor"_s << QStringList();
        // The full stop that ends the sentence is not part of the second link.
        QTest::newRow("in reading order")
            << u"Doc: https://example.com/a then http://example.org/b."_s
            << QStringList{u"https://example.com/a"_s, u"http://example.org/b"_s};
        QTest::newRow("scheme in any case")
            << u"HTTPS://Example.COM/Path"_s << QStringList{u"https://example.com/Path"_s};
        // A bare host becomes a link only when a path follows, and it is then given http. The
        // comma after 123 is left out.
        QTest::newRow("bare host with a path")
            << u"join at zoom.us/j/123, thanks"_s << QStringList{u"http://zoom.us/j/123"_s};
        QTest::newRow("bare host without a path is not a link")
            << u"see example.com or e.g. this"_s << QStringList();
        // A whole run of closing marks goes, here "!...", while the question mark inside the link
        // stays because more of the link follows it.
        QTest::newRow("trailing punctuation")
            << u"Go to https://example.com/a?b=c!... or 'https://example.com/x';"_s
            << QStringList{u"https://example.com/a?b=c"_s, u"https://example.com/x"_s};
        // A closing bracket is dropped when its opening partner stands outside the link. In the
        // next row both are inside, so the bracket stays and only the full stop goes.
        QTest::newRow("unbalanced closing bracket")
            << u"(call https://example.com/j/1) [https://example.com/2]"_s
            << QStringList{u"https://example.com/j/1"_s, u"https://example.com/2"_s};
        QTest::newRow("balanced bracket kept")
            << u"https://en.wikipedia.org/wiki/Foo_(bar)."_s
            << QStringList{u"https://en.wikipedia.org/wiki/Foo_(bar)"_s};
        QTest::newRow("angle brackets and quotes end a link")
            << u"<https://example.com/a>\"https://example.com/b\""_s
            << QStringList{u"https://example.com/a"_s, u"https://example.com/b"_s};
        QTest::newRow("after a colon")
            << u"Link:https://example.com/a"_s << QStringList{u"https://example.com/a"_s};
        // Such an address has to be skipped as a whole. Otherwise the zoom.us/j/1 inside the ftp
        // one would look like a bare host with a path and come back as an http link.
        QTest::newRow("other schemes, whole")
            << u"ftp://zoom.us/j/1 zoommtg://zoom.us/join?confno=1 mailto:a@zoom.us/j/1"_s
            << QStringList();
        // The x makes it another scheme, so the search may not start again at the https inside the
        // word.
        QTest::newRow("a scheme glued to a word is not http")
            << u"xhttps://example.com/a"_s << QStringList();
        QTest::newRow("scheme without a host") << u"https:///path https://"_s << QStringList();
    }

    void links() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QStringList found;
        for (const QUrl& url : LinkDetector::links(text))
            found << url.toString();
        // Comparing whole lists checks number and order too, so an extra link fails as surely as a
        // missing one.
        QCOMPARE(found, expected);
    }

    void detect_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: none

        // The example.com link comes first but belongs to no service, so it is passed over. The
        // search then stops at Zoom, and the Meet link after it is not considered.
        QTest::newRow("first accepted link in reading order")
            << u"Agenda https://docs.example.com/d/1, backup https://zoom.us/j/9 and "
               u"https://meet.google.com/abc-defg-hij"_s
            << u"https://zoom.us/j/9"_s;
        // Each rule.
        QTest::newRow("Zoom") << u"https://zoom.us/j/123?pwd=x"_s
                              << u"https://zoom.us/j/123?pwd=x"_s;
        QTest::newRow("Zoom on a company sub-domain")
            << u"https://acme.zoom.us/j/123"_s << u"https://acme.zoom.us/j/123"_s;
        QTest::newRow("Google Meet") << u"https://meet.google.com/abc-defg-hij"_s
                                     << u"https://meet.google.com/abc-defg-hij"_s;
        QTest::newRow("Microsoft Teams")
            << u"https://teams.microsoft.com/l/meetup-join/19%3Ameeting"_s
            << u"https://teams.microsoft.com/l/meetup-join/19%3Ameeting"_s;
        QTest::newRow("Webex") << u"https://acme.webex.com/meet/team"_s
                               << u"https://acme.webex.com/meet/team"_s;
        QTest::newRow("Around") << u"https://meet.around.co/r/team"_s
                                << u"https://meet.around.co/r/team"_s;
        QTest::newRow("Whereby") << u"https://whereby.com/team"_s << u"https://whereby.com/team"_s;
        // Here link finding and the service rule work together: the bare host gains http, loses
        // the full stop and still counts as Meet.
        QTest::newRow("bare Google Meet")
            << u"meet.google.com/abc-defg-hij."_s << u"http://meet.google.com/abc-defg-hij"_s;
        // Letter case of host and path does not matter.
        QTest::newRow("upper-case Zoom")
            << u"HTTPS://ACME.ZOOM.US/J/123"_s << u"https://acme.zoom.us/J/123"_s;
        QTest::newRow("upper-case Teams") << u"https://Teams.Microsoft.com/L/MEETUP-JOIN/19"_s
                                          << u"https://teams.microsoft.com/L/MEETUP-JOIN/19"_s;
        // Look-alikes.
        QTest::newRow("notzoom.us") << u"https://notzoom.us/j/123"_s << QString();
        QTest::newRow("zoom.us as a sub-domain elsewhere")
            << u"https://zoom.us.example.net/j/123"_s << QString();
        QTest::newRow("evilwebex.com") << u"https://evilwebex.com/meet/x"_s << QString();
        // Meet takes its exact host only, unlike Zoom, where acme.zoom.us is accepted.
        QTest::newRow("a name under the exact Meet host")
            << u"https://x.meet.google.com/abc"_s << QString();
        QTest::newRow("Meet host inside another")
            << u"https://meet.google.com.example.net/abc"_s << QString();
        QTest::newRow("Teams without meetup-join")
            << u"https://teams.microsoft.com/l/channel/19"_s << QString();
        // Both links are on the right host and fail by their path, so the host alone is not enough
        // for detect.
        QTest::newRow("Zoom without /j/")
            << u"https://zoom.us/my/room https://zoom.us/signin"_s << QString();
        // The /j/ has to open the path, not just occur in it.
        QTest::newRow("Zoom with /j/ further on") << u"https://zoom.us/x/j/1"_s << QString();
        QTest::newRow("Zoom app scheme") << u"zoommtg://zoom.us/j/123"_s << QString();
        QTest::newRow("ftp") << u"ftp://meet.google.com/abc"_s << QString();
        QTest::newRow("in parentheses, sentence ends")
            << u"(https://zoom.us/j/123)."_s << u"https://zoom.us/j/123"_s;
    }

    void detect() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QUrl> found = MeetingLinks::detect(text);
        // No result turns into an empty QUrl and so into empty text, which is what the tables hold
        // for "none".
        QCOMPARE(found.value_or(QUrl()).toString(), expected);
    }

    void serviceForHost_data() {
        QTest::addColumn<QString>("host");
        // Only the host is judged here, with no path to check, so a host can have a service
        // although a given link on it would fail detect.
        QTest::addColumn<QString>("expectedLabel"); // empty: none, the plain "Join" chip
        QTest::addColumn<TileTint>("expectedTint");

        QTest::newRow("zoom") << u"zoom.us"_s << u"Zoom"_s << TileTint::Blue;
        QTest::newRow("zoom sub-domain") << u"acme.zoom.us"_s << u"Zoom"_s << TileTint::Blue;
        QTest::newRow("zoom upper case") << u"ACME.ZOOM.US"_s << u"Zoom"_s << TileTint::Blue;
        QTest::newRow("meet") << u"meet.google.com"_s << u"Meet"_s << TileTint::Green;
        QTest::newRow("teams") << u"teams.microsoft.com"_s << u"Teams"_s << TileTint::Purple;
        QTest::newRow("webex") << u"eu.webex.com"_s << u"Webex"_s << TileTint::Indigo;
        QTest::newRow("around") << u"meet.around.co"_s << u"Around"_s << TileTint::Pink;
        QTest::newRow("whereby") << u"whereby.com"_s << u"Whereby"_s << TileTint::Teal;
        // The tint in the rows without a service only fills the column; the test does not compare
        // it.
        QTest::newRow("look-alike") << u"notzoom.us"_s << QString() << TileTint::Blue;
        QTest::newRow("meet on another host")
            << u"x.meet.google.com"_s << QString() << TileTint::Blue;
        QTest::newRow("no host") << QString() << QString() << TileTint::Blue;
    }

    void serviceForHost() {
        QFETCH(QString, host);
        QFETCH(QString, expectedLabel);
        QFETCH(TileTint, expectedTint);
        const MeetingLinks::Service* service = MeetingLinks::serviceForHost(host);
        // A null service reads as an empty label, so one comparison covers both cases: a host
        // wrongly matched and a host wrongly missed.
        QCOMPARE(service ? service->chipLabel.toString() : QString(), expectedLabel);
        // Without a service there is no tint to read, and the pointer must not be followed.
        if (service)
            QCOMPARE(service->chipTint, expectedTint);
    }

    // Fixes both the set and its order, so adding, removing or moving a service means changing
    // this list as well. These are the full names; the chip uses a shorter label, "Meet" for
    // "Google Meet".
    void servicesInTheirOrder() {
        QStringList names;
        for (const MeetingLinks::Service& service : MeetingLinks::services())
            names << service.name.toString();
        // The extra parentheses keep the commas of the list from being taken as further arguments
        // of the macro.
        QCOMPARE(names, (QStringList{u"Zoom"_s, u"Google Meet"_s, u"Microsoft Teams"_s, u"Webex"_s,
                                     u"Around"_s, u"Whereby"_s}));
    }
};

ORV_TEST_MAIN(MeetingLinksTest)
#include "tst_MeetingLinks.moc"
