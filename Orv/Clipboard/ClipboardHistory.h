// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

namespace Orv {

class Clipboard;
class ClipboardMonitor;
class ClipboardStore;
class Clock;

/// The clipboard history of the whole run: the store, which starts reading
/// its file when made (ahead of any capture's write), and, once recording
/// starts, the monitor that records every copy in any program into it. It
/// records from the launch's first step, before the features install; the
/// clipboard feature installs over its store. `clipboard` and `clock` must
/// outlive it. Main thread only.
class ClipboardHistory {
public:
    ClipboardHistory(Clipboard& clipboard, Clock& clock);
    ~ClipboardHistory();
    ClipboardHistory(const ClipboardHistory&) = delete;
    ClipboardHistory& operator=(const ClipboardHistory&) = delete;

    /// Records every copy made from now on, for the rest of the run. Runs
    /// once; later calls do nothing.
    void startRecording();

    ClipboardStore& store() const { return *m_store; }

private:
    Clipboard& m_clipboard;
    Clock& m_clock;
    std::unique_ptr<ClipboardStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

} // namespace Orv
