// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingPresenter.h"

#include "Platform/UserEventTime.h"

#include <QPointer>
#include <QTimer>

#include <utility>

namespace Orv {

OnboardingPresenter::OnboardingPresenter(std::function<OnboardingServices()> services,
                                         std::function<void()> onFinished, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_onFinished(std::move(onFinished)) {}

OnboardingPresenter::~OnboardingPresenter() = default;

void OnboardingPresenter::show(quint32 eventTime) {
    if (!m_window) {
        m_window =
            std::make_unique<OnboardingWindowController>(m_services(), [self = QPointer(this)] {
                if (self)
                    self->finish();
            });
    }
    m_window->showWindow(eventTime);
}

std::function<void()> OnboardingPresenter::showAction(const UserEventTime& eventTime) {
    return [self = QPointer(this), &eventTime] {
        if (self)
            self->show(eventTime.lastUserEventTime());
    };
}

void OnboardingPresenter::finish() {
    // The finish comes from a button of the window's own view, which must
    // outlive its handler: the hidden window goes on the next turn.
    m_finished = std::move(m_window);
    QTimer::singleShot(0, this, [this] { m_finished.reset(); });
    if (m_onFinished)
        m_onFinished();
}

} // namespace Orv
