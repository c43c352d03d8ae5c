// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ApplicationLauncher.h"

namespace Orv {

QCoro::Task<std::optional<QString>>
ApplicationLauncher::openUrlOrSay(QUrl url, quint32 timestamp, QString failure,
                                  const QLoggingCategory& category, QString logLine) {
    QCoro::Task<bool> opening = openUrl(std::move(url), timestamp);
    // The arguments were taken by value and survive this suspension; `category` is a reference and
    // must outlive the task.
    const bool opened = co_await std::move(opening);
    if (opened)
        co_return std::nullopt;
    // `noquote` writes the line without surrounding quotation marks.
    qCWarning(category).noquote() << logLine;
    co_return failure;
}

} // namespace Orv
