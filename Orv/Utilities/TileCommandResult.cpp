// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/TileCommandResult.h"

namespace Orv {

TileCommandResult::TileCommandResult(QString idPrefix, QString usagePrefix, CommandID commandID,
                                     QString displayTitle, std::optional<QString> displaySubtitle,
                                     QString systemImage, TileTint tint, QStringList keywords)
    : m_idPrefix(std::move(idPrefix))
    , m_usagePrefix(std::move(usagePrefix))
    , m_commandID(std::move(commandID))
    , m_displayTitle(std::move(displayTitle))
    , m_displaySubtitle(std::move(displaySubtitle))
    , m_systemImage(std::move(systemImage))
    , m_tint(tint)
    , m_keywords(std::move(keywords)) {}

QString TileCommandResult::id() const {
    return m_idPrefix + m_commandID.value;
}

QString TileCommandResult::title() const {
    return m_displayTitle;
}

std::optional<QString> TileCommandResult::subtitle() const {
    return m_displaySubtitle;
}

ResultIcon TileCommandResult::icon() const {
    return ResultIcon::tile(m_systemImage, m_tint);
}

CommandInvocation TileCommandResult::primaryInvocation() const {
    return {m_commandID, std::nullopt};
}

QString TileCommandResult::usageKey() const {
    return m_usagePrefix + m_commandID.value;
}

} // namespace Orv
