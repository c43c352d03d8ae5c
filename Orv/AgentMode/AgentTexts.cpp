// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentTexts.h"

namespace Orv {

using namespace Qt::StringLiterals;

QString agentRuntimeName(Agent::Runtime runtime) {
    switch (runtime) {
    case Agent::Runtime::Claude:
        return u"Claude"_s;
    case Agent::Runtime::Codex:
        return u"Codex"_s;
    case Agent::Runtime::Grok:
        return u"Grok"_s;
    }
    Q_UNREACHABLE();
    return {};
}

QString countedNoun(qint64 count, QStringView noun) {
    QString text = QString::number(count) + u' ' + noun;
    if (count != 1)
        text += u's';
    return text;
}

QString agentFilterText(const QString& raw) {
    // trimmed() drops exactly what QChar::isSpace calls white space, line
    // breaks included.
    return raw.trimmed().toLower();
}

} // namespace Orv
