// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// The text the user has selected in another program, for the "selected"
/// placeholder.
///
/// On X11 whatever a program selects becomes the PRIMARY selection, so that
/// is what is read: the text selected last, in whichever window, even when
/// that program no longer shows it highlighted. Main thread; the read runs on
/// the clipboard's reader, so an owner that never answers costs the caller
/// the reader's 2 s limit and never blocks the GUI thread.
class SelectionService {
public:
    /// `clipboard` must outlive the service.
    explicit SelectionService(Clipboard& clipboard);

    /// The selected text; none without an X display, without a selection or
    /// a text form of it, when its owner does not answer in time, and when
    /// the selection is empty.
    QCoro::Task<std::optional<QString>> selectedText();

private:
    Clipboard& m_clipboard;
    bool m_toldNoDisplay = false;
};

} // namespace Orv
