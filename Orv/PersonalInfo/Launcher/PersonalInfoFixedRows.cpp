// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"

using namespace Qt::StringLiterals;

namespace Orv {

ModeEntryResult::ModeEntryResult(FixedRowTexts texts, LauncherMode mode)
    : PersonalInfoRowResult(std::move(texts.id), std::move(texts.title), std::move(texts.subtitle),
                            std::move(texts.icon))
    , m_typeName(std::move(texts.typeName))
    , m_command(std::move(texts.command))
    , m_mode(std::move(mode)) {}

QString ModeEntryResult::primaryActionTitle() const {
    return u"Enter Mode"_s;
}

AccessRequestResult::AccessRequestResult(FixedRowTexts texts, Behaviour behaviour)
    : PersonalInfoRowResult(std::move(texts.id), std::move(texts.title), std::move(texts.subtitle),
                            std::move(texts.icon))
    , m_typeName(std::move(texts.typeName))
    , m_command(std::move(texts.command))
    , m_behaviour(behaviour) {}

QString AccessRequestResult::primaryActionTitle() const {
    return u"Grant Access"_s;
}

} // namespace Orv
