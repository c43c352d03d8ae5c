// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ChildEnvironment.h"

#include <QMutex>
#include <QStringList>

namespace Orv {

namespace {

QMutex ownVariablesMutex;

QStringList& ownVariables() {
    static QStringList names;
    return names;
}

} // namespace

void setOwnEnvironmentVariable(const QByteArray& name, const QByteArray& value) {
    {
        // The name is recorded before the variable is set, and childProcessEnvironment copies the
        // environment before reading the names, so a variable that Orv set and the copy holds is
        // already listed.
        const QMutexLocker lock(&ownVariablesMutex);
        const QString key = QString::fromLocal8Bit(name);
        if (!ownVariables().contains(key))
            ownVariables().append(key);
    }
    qputenv(name.constData(), value);
}

QProcessEnvironment childProcessEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QMutexLocker lock(&ownVariablesMutex);
    // Names are removed from the copy only; Orv's own environment keeps its variables.
    for (const QString& name : std::as_const(ownVariables()))
        environment.remove(name);
    return environment;
}

} // namespace Orv
