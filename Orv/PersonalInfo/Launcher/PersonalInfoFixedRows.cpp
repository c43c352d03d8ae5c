// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/PersonalInfoFixedRows.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Builds the fixed rows: the entry into a feature's mode, and the row that asks for access, which
// runs the command from its texts.
ModeEntry fixedModeEntry(QString id, QString title, QString subtitle, ResultIcon icon,
                         LauncherMode mode) {
    // Copies the texts before the moves below empty them, since the entry and its row data both
    // carry them.
    ModeEntryRowData row{.title = title, .hint = subtitle};
    return {
        .id = std::move(id),
        .title = std::move(title),
        .subtitle = std::move(subtitle),
        .icon = std::move(icon),
        .mode = std::move(mode),
        .rendererKey = std::nullopt,
        .row = std::move(row),
    };
}

AccessRequestResult::AccessRequestResult(FixedRowTexts texts, Behaviour behaviour)
    : PersonalInfoRowResult(std::move(texts.id), std::move(texts.title), std::move(texts.subtitle),
                            std::move(texts.icon))
    , m_command(std::move(texts.command))
    , m_behaviour(behaviour) {}

QString AccessRequestResult::primaryActionTitle() const {
    return u"Grant Access"_s;
}

} // namespace Orv
