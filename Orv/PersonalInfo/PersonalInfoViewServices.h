// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QQmlEngine;

namespace Orv {

class Clock;

/// What the calendar, reminder and contact rows need from outside, kept with
/// the QML engine that shows them, so an item finds it through its own engine
/// and no global holds it. Main thread.
class PersonalInfoViewServices : public QObject {
    Q_OBJECT

public:
    /// Gives `engine` the clock the rows read "now" from. It must outlive the
    /// engine. Call once per engine, before the first row loads; a second
    /// call replaces the first.
    static void install(QQmlEngine& engine, Clock& clock);

    /// What `install` gave `engine`; null for null or an engine without it.
    static PersonalInfoViewServices* of(const QQmlEngine* engine);

    /// The clock.
    Clock& clock() const { return m_clock; }

private:
    PersonalInfoViewServices(Clock& clock, QObject* parent);

    Clock& m_clock;
};

} // namespace Orv
