// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/FileManager.h"

#include <QList>

namespace Orv {

/// A file manager for tests: records every request and answers with the
/// outcome it was given. Main thread only.
class FakeFileManager final : public FileManager {
public:
    /// One `showItems` call.
    struct Request {
        /// The paths to show.
        QStringList paths;
        /// The event time given.
        quint32 timestamp = 0;
        /// Field by field.
        friend bool operator==(const Request&, const Request&) = default;
    };

    /// What `showItems` answers.
    bool succeeds = true;
    /// Every `showItems` call, in order.
    QList<Request> requests;

    QCoro::Task<bool> showItems(QStringList paths, quint32 timestamp) override {
        requests.append({paths, timestamp});
        co_return std::as_const(succeeds);
    }
};

} // namespace Orv
