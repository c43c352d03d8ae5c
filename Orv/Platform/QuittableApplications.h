// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>

namespace Orv {

/// The running applications as "quit all" needs them: which there are, and
/// a polite request to quit one (its windows are asked to close; it may ask
/// the user to save, or refuse). Main thread only.
class QuittableApplications {
public:
    /// One running application.
    struct Application {
        /// Its process id.
        qint64 pid = 0;
        /// Whether it is a regular application with windows of its own on
        /// the task bar; background programs, docks and panels are not.
        bool regular = false;

        friend bool operator==(const Application&, const Application&) = default;
    };

    virtual ~QuittableApplications() = default;

    /// The running applications, Orv included, in the desktop's order.
    virtual QList<Application> applications() const = 0;

    /// Asks `application` to quit, never forcing it; returns at once.
    virtual void quitPolitely(const Application& application) = 0;
};

} // namespace Orv
