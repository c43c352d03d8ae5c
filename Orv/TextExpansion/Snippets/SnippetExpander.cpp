// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetExpander.h"

#include "Core/Async/Async.h"
#include "Core/Async/CancellationSource.h"
#include "Core/Matching/GraphemeBoundaries.h"
#include "Platform/Clipboard.h"
#include "Platform/ClipboardText.h"
#include "Platform/KeyTap.h"
#include "Platform/PasteKeystroke.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "TextExpansion/TextExpansionLogging.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// The forms of a copy that go back besides its text. The markers go back
// with it, so a password manager's copy stays out of the history.
constexpr std::array keptTargets{"text/uri-list"_L1, "image/png"_L1, "x-kde-passwordManagerHint"_L1,
                                 "org.nspasteboard.ConcealedType"_L1};

} // namespace

/// The user's clipboard as the expansion on offer kept it; none when it
/// could not be read.
struct SnippetExpander::PendingRestore {
    std::optional<ClipboardForms> kept;
    quint64 expansion = 0;
};

QString SnippetExpander::failureMessage(const QString& cause) {
    return u"Couldn't watch the keyboard: "_s + cause + u'.';
}

SnippetExpander::SnippetExpander(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services) {
    m_watch->setTriggers(m_services.store.activeTriggers());
    // While the tap runs, the presses from then on look for the new triggers.
    connect(&m_services.store, &SnippetStore::snippetsChanged, this,
            [this] { m_watch->setTriggers(m_services.store.activeTriggers()); });
}

SnippetExpander::~SnippetExpander() {
    if (m_running)
        m_services.keyTap.stop();
    // Expansions still waiting stop waiting now, while the clock they wait
    // on is there; a fetch reported later finds nothing to wake.
    const auto waits = std::exchange(m_restoreWaits, {});
    for (auto [expansion, wait] : waits)
        wait.cancel();
}

void SnippetExpander::start() {
    if (m_running)
        return;
    m_watch->clear();
    const QPointer<SnippetExpander> self(this);
    const std::optional<QString> failure = m_services.keyTap.start(KeyTap::Listener{
        .keyPressed =
            [self](const KeyTapPress& press) {
                if (self)
                    self->triggerTyped(press.virtualKeyCode);
            },
        .ended =
            [self](const QString& cause) {
                if (self)
                    self->tapEnded(cause);
            },
        // On the tap's thread: only the last key of a trigger goes on. A
        // shortcut is not typing: it neither adds nor breaks a trigger.
        .passesOn =
            [watch = m_watch](const KeyTapPress& press) {
                return !press.ignoredModifierHeld &&
                       watch->press(press.virtualKeyCode, press.characters);
            },
        .keyReleased =
            [self](quint32 keyCode) {
                if (self)
                    self->keyReleased(keyCode);
            },
    });
    if (failure) {
        qCWarning(lcExpander).noquote() << u"orv: snippet expansion could not start: "_s + *failure;
        setLastError(failureMessage(*failure));
        return;
    }
    qCInfo(lcExpander).noquote() << "orv: snippet expansion is on";
    setLastError(std::nullopt);
    setRunning(true);
}

void SnippetExpander::stop() {
    m_services.keyTap.stop();
    m_watch->clear();
    setRunning(false);
}

std::function<void(bool enabled)> SnippetExpander::runningSwitch() {
    return [self = QPointer(this)](bool enabled) {
        if (!self)
            return;
        if (enabled)
            self->start();
        else
            self->stop();
    };
}

void SnippetExpander::tapEnded(const QString& cause) {
    qCWarning(lcExpander).noquote() << u"orv: snippet expansion stopped: "_s + cause;
    // The tap's thread has stopped reading: no press runs meanwhile.
    m_watch->clear();
    setLastError(failureMessage(cause));
    setRunning(false);
}

void SnippetExpander::setRunning(bool running) {
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT isRunningChanged();
}

void SnippetExpander::setLastError(std::optional<QString> error) {
    if (m_lastError == error)
        return;
    m_lastError = std::move(error);
    Q_EMIT lastErrorChanged();
}

void SnippetExpander::triggerTyped(quint32 keyCode) {
    std::optional<Snippet> snippet = m_watch->takeMatch();
    if (!snippet)
        return;
    // An earlier trigger's key still down is waited for no longer than the bound.
    m_triggerKeyDown.emplace(keyCode, CancellationSource());
    // On a copy: editing the snippet meanwhile does not change this one.
    expand(*std::move(snippet), m_triggerKeyDown->second.token());
}

void SnippetExpander::keyReleased(quint32 keyCode) {
    if (!m_triggerKeyDown || m_triggerKeyDown->first != keyCode)
        return;
    m_triggerKeyDown->second.cancel();
    m_triggerKeyDown.reset();
}

QCoro::Task<> SnippetExpander::expand(Snippet snippet, CancellationToken triggerKeyUp) {
    const QPointer<SnippetExpander> self(this);
    Services services = m_services;
    // The program typed in has handled the key once it came up.
    co_await sleep(services.clock, typingSettleDelay, triggerKeyUp);
    if (!self)
        co_return;
    // The trigger goes only when the paste can follow: with no window to
    // paste in, the user keeps what they typed.
    const std::optional<PasteTarget> target = services.keystroke.pasteTarget();
    if (!target) {
        qCWarning(lcExpander).noquote()
            << "orv: a snippet was not expanded: no window has the keyboard to paste in";
        Q_EMIT expansionFinished();
        co_return;
    }
    services.keystroke.postBackspaces(int(GraphemeBoundaries(snippet.trigger).count()));
    const QString text = co_await services.placeholders.expandPlaceholders(snippet.body);
    if (!self)
        co_return;

    // While an earlier expansion's text is on offer, the user's own copy is
    // what that one kept.
    std::optional<ClipboardForms> kept;
    if (m_pendingRestore) {
        kept = m_pendingRestore->kept;
    } else {
        kept = co_await keepClipboard();
        if (!self)
            co_return;
        if (m_pendingRestore)
            kept = m_pendingRestore->kept;
    }
    const quint64 expansion = ++m_expansions;
    m_pendingRestore = std::make_unique<PendingRestore>(PendingRestore{kept, expansion});

    // Named, not temporaries of the awaited calls: their lifetimes stay plain.
    CancellationSource offerEnded;
    const CancellationToken untilOfferEnded = offerEnded.token();
    m_restoreWaits.append({expansion, offerEnded});
    std::function<void(Clipboard::PasteOfferEnd)> onOfferEnd =
        [self, expansion, offerEnded](Clipboard::PasteOfferEnd end) mutable {
            // A copy made since is the user's newest: putting the older one
            // back would lose it.
            if (end == Clipboard::PasteOfferEnd::Replaced && self && self->m_pendingRestore &&
                self->m_pendingRestore->expansion == expansion)
                self->m_pendingRestore.reset();
            offerEnded.cancel();
        };
    co_await services.clipboard.offerTextForPaste(text, *target, std::move(onOfferEnd));
    if (!self)
        co_return;
    services.keystroke.postPasteKeystroke(target->keys);
    co_await sleep(services.clock, restoreTimeout, untilOfferEnded);
    if (!self)
        co_return;
    m_restoreWaits.removeIf([&](const auto& wait) { return wait.first == expansion; });
    if (m_pendingRestore && m_pendingRestore->expansion == expansion) {
        const std::optional<ClipboardForms> forms = std::move(m_pendingRestore->kept);
        m_pendingRestore.reset();
        if (forms)
            services.clipboard.setForms(*forms);
        else
            qCWarning(lcExpander).noquote()
                << "orv: the clipboard was not restored after a snippet expansion: "
                   "it could not be read";
    }
    Q_EMIT expansionFinished();
}

QCoro::Task<std::optional<ClipboardForms>> SnippetExpander::keepClipboard() {
    Clipboard& clipboard = m_services.clipboard;
    const std::optional<QStringList> offered =
        co_await clipboard.targets(Clipboard::Selection::Clipboard);
    if (!offered)
        co_return std::nullopt;
    ClipboardForms forms;
    const bool hasText =
        std::any_of(ClipboardText::targets.begin(), ClipboardText::targets.end(),
                    [&](QLatin1StringView target) { return offered->contains(target); });
    if (hasText) {
        forms.text =
            co_await ClipboardText::read(clipboard, Clipboard::Selection::Clipboard, *offered);
        if (!forms.text)
            co_return std::nullopt;
    }
    for (const QLatin1StringView target : keptTargets) {
        if (!offered->contains(target))
            continue;
        std::optional<QByteArray> bytes =
            co_await clipboard.data(Clipboard::Selection::Clipboard, QString(target));
        if (!bytes)
            co_return std::nullopt;
        forms.data.append({QString(target), std::move(*bytes)});
    }
    co_return forms;
}

} // namespace Orv
