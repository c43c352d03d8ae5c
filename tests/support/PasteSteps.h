// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Records what a paste did across the fakes, in order and with the time of
// each step: the clipboard's clears and writes, the hide and the keystroke.

#include "Platform/PasteKeystroke.h"
#include "Platform/PasteServices.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace Orv::Testing {

/// How a step log names a paste keystroke: "keystroke" for Ctrl+V, the
/// keys after it for any other.
inline QString keystrokeStep(PasteTarget::Keys keys) {
    switch (keys) {
    case PasteTarget::Keys::ControlV:
        break;
    case PasteTarget::Keys::ControlShiftV:
        return QStringLiteral("keystroke Ctrl+Shift+V");
    case PasteTarget::Keys::ShiftInsert:
        return QStringLiteral("keystroke Shift+Insert");
    }
    return QStringLiteral("keystroke");
}

/// One step, with the milliseconds of the clock since the recorder was made.
struct PasteStep {
    QString what;
    qint64 atMs;
    friend bool operator==(const PasteStep&, const PasteStep&) = default;
};

/// The steps a paste takes, as `clipboard`, the keystroke and the hide
/// closure it hands out see them. Main thread only.
class PasteStepRecorder final : public PasteKeystroke {
public:
    PasteStepRecorder(FakeClock& clock, FakeClipboard& clipboard)
        : m_clock(clock)
        , m_clipboard(clipboard)
        , m_start(clock.now()) {}

    /// Services that paste through `clipboard` and `clock`, recording
    /// "hide" and "keystroke"; the keyboard is back when `keyboardIsBack`
    /// says so (at once unless set).
    PasteServices services() {
        return PasteServices{m_clipboard, *this, m_clock,
                             [this] { record(QStringLiteral("hide")); },
                             [this] { return !keyboardIsBack || keyboardIsBack(); }};
    }

    /// Whether the window under the hidden panel has the keyboard again.
    std::function<bool()> keyboardIsBack;

    /// What `pasteTarget` answers: a window pasting on Ctrl+V unless set.
    std::optional<PasteTarget> target = PasteTarget{1, PasteTarget::Keys::ControlV};

    /// Notes the clipboard's calls since the last step ("clear" or "write"),
    /// then `what` unless it is empty.
    void record(const QString& what) {
        for (; m_clipboardCallsSeen < m_clipboard.calls().size(); ++m_clipboardCallsSeen) {
            const FakeClipboard::Call::Kind kind =
                m_clipboard.calls().at(m_clipboardCallsSeen).kind;
            append(kind == FakeClipboard::Call::Kind::Clear            ? QStringLiteral("clear")
                   : kind == FakeClipboard::Call::Kind::SetPrimaryText ? QStringLiteral("primary")
                                                                       : QStringLiteral("write"));
        }
        if (!what.isEmpty())
            append(what);
    }

    /// Leaves the clipboard's calls so far out of the steps.
    void skipClipboardCalls() { m_clipboardCallsSeen = m_clipboard.calls().size(); }

    const QList<PasteStep>& steps() const { return m_steps; }

    std::optional<PasteTarget> pasteTarget() override { return target; }
    void postPasteKeystroke(PasteTarget::Keys keys) override { record(keystrokeStep(keys)); }
    void postBackspaces(int count) override { record(QStringLiteral("backspaces:%1").arg(count)); }

private:
    void append(const QString& what) { m_steps.append({what, m_start.msecsTo(m_clock.now())}); }

    FakeClock& m_clock;
    FakeClipboard& m_clipboard;
    QDateTime m_start;
    QList<PasteStep> m_steps;
    qsizetype m_clipboardCallsSeen = 0;
};

} // namespace Orv::Testing
