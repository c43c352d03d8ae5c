// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ConversationServices.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Orv;
using Orv::Testing::QmlViewFixture;

namespace {

// Every block kind once, with inline markup, uneven table rows and a code
// line too long for the panel.
const QString reply = uR"(# Plan for the parser
## What changes
Blocks are read in **one pass**; inline runs become *character formats*, code spans such as `fill(items, 11)` stay monospaced, ~~nothing~~ is read as HTML: <b>this</b> &amp; that show as typed. See [the notes](https://example.org/notes).
### Steps
1. Split the text at line feeds.
2. Try each rule in order.
- unordered item
  - nested item with **bold**
#### Details
> A quote keeps its *emphasis*
> and joins its lines.

```cpp
auto blocks = parseMarkdownBlocks(text); // a line long enough to scroll sideways in the panel
for (const auto& block : blocks) { draw(block); }
```
```
no language: label reads code
```
| Name | Kind | Notes |
|---|:-:|---|
| `heading` | block | levels **1** to 6 |
| bullet | block |
| table | block | extra | cell |

---
That is all.)"_qs;

} // namespace

// Draws one chat reply in light and dark for a person to look at; it checks
// that every block arrived, not the look.
class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    void chatReply_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
    }
    void chatReply() {
        QFETCH(QString, theme);
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        FakeClipboard clipboard;
        FakeClock clock;
        ConversationServices::install(view.engine(), clipboard, clock);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        QVERIFY2(view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                   u"/tests/Conversation/ChatReplySheet.qml"_qs,
                               {{u"raw"_qs, reply}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        QCOMPARE(view.findAll(u"orv.chat.heading"_qs).size(), 4);
        QCOMPARE(view.findAll(u"orv.chat.bullet"_qs).size(), 4);
        QCOMPARE(view.findAll(u"orv.chat.codeBlock"_qs).size(), 2);
        QCOMPARE(view.findAll(u"orv.markdown.table"_qs).size(), 1);
        QCOMPARE(view.findAll(u"orv.chat.quote"_qs).size(), 1);
        QCOMPARE(view.findAll(u"orv.chat.rule"_qs).size(), 1);
        QCOMPARE(view.findAll(u"orv.chat.paragraph"_qs).size(), 2);
        QVERIFY(!view.saveScreenshot(u"chat-reply-"_qs + theme).isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ScreenshotsTest)
#include "tst_Screenshots.moc"
