// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeSystemControl.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Suspends a recorded operation in the fake's list until it is released.
struct HoldAwaiter {
    // Copied from `m_holding` when the operation starts, so turning holding off later does not
    // finish operations already held.
    bool holding;
    std::vector<std::coroutine_handle<>>& held;

    bool await_ready() const noexcept { return !holding; }
    void await_suspend(std::coroutine_handle<> handle) { held.push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

FakeSystemControl::~FakeSystemControl() {
    // The handles in `m_held` are what resumes the held coroutines, so without this their callers
    // would stay suspended.
    release();
}

void FakeSystemControl::release() {
    // The list is emptied before the first resume, since a resumed caller may start another
    // operation. If that one is held, it joins the fresh list and waits for the next release;
    // adding to the vector being looped over would invalidate the loop.
    for (std::coroutine_handle<> handle : std::exchange(m_held, {}))
        handle.resume();
}

QCoro::Task<> FakeSystemControl::record(QString operation) {
    // Recorded before the wait, so a held operation already shows in `calls`.
    m_calls.append(std::move(operation));
    co_await HoldAwaiter{m_holding, m_held};
}

QCoro::Task<> FakeSystemControl::suspend() {
    // Hands the caller the task of `record` itself, so awaiting it lasts until the release. The
    // other recorded operations differ only in the name.
    return record(u"suspend"_s);
}

QCoro::Task<> FakeSystemControl::lockScreen() {
    return record(u"lockScreen"_s);
}

QCoro::Task<> FakeSystemControl::logOut() {
    return record(u"logOut"_s);
}

QCoro::Task<std::optional<QString>> FakeSystemControl::lockScreenShortcut() {
    // This read has its own counter: it does not appear in `calls` and does not wait, even while
    // holding.
    ++m_lockScreenShortcutReads;
    co_return std::as_const(m_lockScreenShortcut);
}

QCoro::Task<> FakeSystemControl::restart() {
    return record(u"restart"_s);
}

QCoro::Task<> FakeSystemControl::shutDown() {
    return record(u"shutDown"_s);
}

QCoro::Task<> FakeSystemControl::emptyTrash() {
    return record(u"emptyTrash"_s);
}

QCoro::Task<> FakeSystemControl::toggleDarkMode() {
    return record(u"toggleDarkMode"_s);
}

QCoro::Task<> FakeSystemControl::toggleHiddenFiles() {
    return record(u"toggleHiddenFiles"_s);
}

QCoro::Task<> FakeSystemControl::ejectAllDisks() {
    return record(u"ejectAllDisks"_s);
}

QCoro::Task<> FakeSystemControl::quitAllApplications() {
    return record(u"quitAllApplications"_s);
}

} // namespace Orv
