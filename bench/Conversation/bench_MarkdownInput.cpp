// SPDX-License-Identifier: GPL-3.0-or-later
// The markdown prompt field (MarkdownTextView) on the offscreen platform,
// "styled" with its highlighter and, as the floor, the same field with the
// highlighter taken off ("plain"):
// - typing at the end of a 2,000-line markdown prompt (about 100 KB): each
//   key press sent to the window, the event loop run once and a frame drawn,
//   the restyle of the changed line and the relayout included. Reports the
//   median, 95th percentile and longest keystroke;
// - pasting 1 MB of markdown into the empty field with Ctrl+V, from the
//   clipboard, as a person pastes: the key press (whose insertion lays out
//   every new line and styles both ends of the paste) and the next frame,
//   each also reported alone (medians), and the time until the middle of
//   the paste is styled too, on later turns with a frame each.

#include "Conversation/ConversationServices.h"
#include "Conversation/Markdown/MarkdownHighlighter.h"
#include "ConversationBench.h"
#include "FixedSeedRandom.h"
#include "GeneratedConversation.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "ViewKit/ViewKitServices.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QSyntaxHighlighter>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Qt::StringLiterals;
using Orv::Bench::percentile;

namespace {

enum Styling { Plain = 0, Styled = 1 };

// Markdown lines of about 50 characters: paragraphs with bold and code,
// bullets, numbered items, now and then a fence, until `atLeast` characters
// or `lines` lines are written, whichever comes later.
QString markdown(qsizetype atLeast, int lines) {
    Orv::Bench::FixedSeedRandom random;
    QString text;
    for (int line = 0; line < lines || text.size() < atLeast; ++line) {
        switch (random.below(8)) {
        case 0:
            text += u"- "_s;
            break;
        case 1:
            text += QString::number(1 + random.below(9)) + u". "_s;
            break;
        case 2:
            text += u"```"_s;
            break;
        default:
            break;
        }
        text += Orv::Bench::sentence(random, 4, 8) + u'\n';
    }
    return text;
}

struct Services : Orv::Bench::ConversationEngine {
    std::unique_ptr<QQmlComponent> field =
        component("import QtQuick\nimport Orv.Conversation\nMarkdownTextView { maxHeight: 220 }",
                  u"MarkdownInput.qml"_s);
};

Services* services = nullptr;

struct OpenField {
    std::unique_ptr<QQuickWindow> window;
    QQuickItem* field = nullptr;
    QQuickItem* edit = nullptr;

    ~OpenField() {
        delete field;
        window.reset();
    }
    QTextDocument* document() const {
        return edit->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    }
};

// The field, focused in a shown window, its highlighter taken off for the
// plain case, holding `text` with the caret at its end.
std::unique_ptr<OpenField> open(Styling styling, const QString& text) {
    auto open = std::make_unique<OpenField>();
    open->field = qobject_cast<QQuickItem*>(services->field->create());
    if (!open->field)
        qFatal("%s", qPrintable(services->field->errorString()));
    open->edit = open->field->findChild<QQuickItem*>(u"orv.markdownTextView.edit"_s);
    if (styling == Plain) {
        // The highlighter is the document's child; the styling lets it go.
        auto* highlighter = open->document()->findChild<QSyntaxHighlighter*>();
        if (!highlighter)
            qFatal("the field has no highlighter");
        delete highlighter;
    }
    open->window = std::make_unique<QQuickWindow>();
    open->window->resize(640, 240);
    open->field->setParentItem(open->window->contentItem());
    open->field->setSize({640, 220});
    open->window->show();
    open->window->requestActivate();
    open->edit->forceActiveFocus();
    open->field->setProperty("text", text);
    open->edit->setProperty("cursorPosition", int(open->document()->characterCount() - 1));
    QCoreApplication::processEvents();
    open->window->grabWindow();
    return open;
}

void BM_Keystroke(benchmark::State& state) {
    const auto styling = Styling(state.range(0));
    const QString prompt = markdown(100 * 1024, 2000);
    auto field = open(styling, prompt);
    // Markdown as a person types it: bold, code, a bullet on a new line.
    const QString typed = u"a **bold** word and `code()` then\n- item "_s;
    std::vector<double> keyMs;
    qsizetype next = 0;
    for (auto _ : state) {
        const QChar character = typed.at(next++ % typed.size());
        const bool newline = character == u'\n';
        // Shift+Return puts in a line feed; Return alone would submit.
        const int key = newline ? int(Qt::Key_Return) : int(character.toUpper().unicode());
        const Qt::KeyboardModifiers modifiers = newline ? Qt::ShiftModifier : Qt::NoModifier;
        const QString keyText = newline ? QString() : QString(character);
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, keyText);
        QGuiApplication::sendEvent(field->window.get(), &press);
        QGuiApplication::sendEvent(field->window.get(), &release);
        QCoreApplication::processEvents();
        field->window->grabWindow();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        keyMs.push_back(ms);
    }
    state.counters["prompt_kb"] = double(prompt.size()) / 1024.0;
    state.counters["typed_chars"] = double(field->document()->characterCount() - 1 - prompt.size());
    state.counters["p50_ms"] = percentile(keyMs, 0.5);
    state.counters["p95_ms"] = percentile(keyMs, 0.95);
    state.counters["max_ms"] = percentile(keyMs, 1.0);
}

void BM_Paste(benchmark::State& state) {
    const auto styling = Styling(state.range(0));
    const QString pasted = markdown(1024 * 1024, 0);
    std::vector<double> pasteMs;
    std::vector<double> insertMs;
    std::vector<double> frameMs;
    std::vector<double> allStyledMs;
    QGuiApplication::clipboard()->setText(pasted);
    for (auto _ : state) {
        auto field = open(styling, QString());
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, u"\x16"_s);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier, u"\x16"_s);
        QGuiApplication::sendEvent(field->window.get(), &press);
        QGuiApplication::sendEvent(field->window.get(), &release);
        const qint64 inserted = timer.nsecsElapsed();
        QCoreApplication::processEvents();
        field->window->grabWindow();
        const qint64 drawn = timer.nsecsElapsed();
        state.SetIterationTime(double(drawn) / 1e9);
        pasteMs.push_back(double(drawn) / 1e6);
        insertMs.push_back(double(inserted) / 1e6);
        frameMs.push_back(double(drawn - inserted) / 1e6);
        // The middle of the paste, styled on later turns, a frame each.
        if (auto* highlighter = field->document()->findChild<Orv::MarkdownHighlighter*>()) {
            while (highlighter->isStylingLater()) {
                QCoreApplication::processEvents();
                field->window->grabWindow();
            }
            allStyledMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (field->document()->characterCount() - 1 != pasted.size())
            qFatal("the paste did not arrive whole");
        field.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["pasted_kb"] = double(pasted.size()) / 1024.0;
    // The insertion (styling and layout of every new line) and what follows
    // until the frame is drawn.
    state.counters["p50_ms"] = percentile(pasteMs, 0.5);
    state.counters["insert_p50_ms"] = percentile(insertMs, 0.5);
    state.counters["frame_p50_ms"] = percentile(frameMs, 0.5);
    if (!allStyledMs.empty())
        state.counters["all_styled_p50_ms"] = percentile(allStyledMs, 0.5);
}

} // namespace

BENCHMARK(BM_Keystroke)
    ->ArgName("styled")
    ->Arg(Plain)
    ->Arg(Styled)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_Paste)
    ->ArgName("styled")
    ->Arg(Plain)
    ->Arg(Styled)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char** argv) {
    return Orv::Bench::runOffscreenBenchmarks(argc, argv, services);
}
