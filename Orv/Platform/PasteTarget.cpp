// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/PasteTarget.h"

#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

using Keys = PasteTarget::Keys;

// Terminals by the names their windows carry in WM_CLASS, lower-cased. Every
// other program pastes on Ctrl+V.
constexpr std::array terminals{
    // xterm and the rxvt family bind no clipboard paste by default; Shift+Insert
    // pastes the selection.
    std::pair{"xterm"_L1, Keys::ShiftInsert},
    std::pair{"uxterm"_L1, Keys::ShiftInsert},
    std::pair{"urxvt"_L1, Keys::ShiftInsert},
    std::pair{"rxvt"_L1, Keys::ShiftInsert},
    // VTE terminals.
    std::pair{"gnome-terminal"_L1, Keys::ControlShiftV},
    std::pair{"gnome-terminal-server"_L1, Keys::ControlShiftV},
    std::pair{"tilix"_L1, Keys::ControlShiftV},
    std::pair{"xfce4-terminal"_L1, Keys::ControlShiftV},
    std::pair{"terminator"_L1, Keys::ControlShiftV},
    std::pair{"mate-terminal"_L1, Keys::ControlShiftV},
    std::pair{"lxterminal"_L1, Keys::ControlShiftV},
    std::pair{"sakura"_L1, Keys::ControlShiftV},
    std::pair{"guake"_L1, Keys::ControlShiftV},
    std::pair{"kgx"_L1, Keys::ControlShiftV},
    std::pair{"org.gnome.console"_L1, Keys::ControlShiftV},
    std::pair{"org.gnome.ptyxis"_L1, Keys::ControlShiftV},
    // Terminals of their own making.
    std::pair{"konsole"_L1, Keys::ControlShiftV},
    std::pair{"yakuake"_L1, Keys::ControlShiftV},
    std::pair{"qterminal"_L1, Keys::ControlShiftV},
    std::pair{"kitty"_L1, Keys::ControlShiftV},
    std::pair{"alacritty"_L1, Keys::ControlShiftV},
    std::pair{"st"_L1, Keys::ControlShiftV},
    std::pair{"st-256color"_L1, Keys::ControlShiftV},
    std::pair{"org.wezfurlong.wezterm"_L1, Keys::ControlShiftV},
    std::pair{"terminology"_L1, Keys::ControlShiftV},
};

} // namespace

PasteTarget::Keys PasteTarget::keysForWindowClass(const QString& instance,
                                                  const QString& windowClass) {
    for (const QString& name : {windowClass, instance}) {
        const auto found = std::find_if(terminals.begin(), terminals.end(), [&](const auto& row) {
            return name.compare(row.first, Qt::CaseInsensitive) == 0;
        });
        if (found != terminals.end())
            return found->second;
    }
    return Keys::ControlV;
}

} // namespace Orv
