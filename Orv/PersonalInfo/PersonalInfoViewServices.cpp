// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/PersonalInfoViewServices.h"

#include <QQmlEngine>

namespace Orv {

// Ties a clock to a QML engine as its direct child, so the engine's destruction also deletes this
// object.
PersonalInfoViewServices::PersonalInfoViewServices(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

void PersonalInfoViewServices::install(QQmlEngine& engine, Clock& clock) {
    // On a first call this deletes null, which does nothing; otherwise `of` could still find the
    // old child.
    delete of(&engine);
    new PersonalInfoViewServices(clock, &engine);
}

PersonalInfoViewServices* PersonalInfoViewServices::of(const QQmlEngine* engine) {
    return engine
               ? engine->findChild<PersonalInfoViewServices*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

} // namespace Orv
