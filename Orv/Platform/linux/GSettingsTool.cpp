// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/GSettingsTool.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QStandardPaths>

#include <chrono>

namespace Orv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// gsettings answers at once; a run that hangs (a stuck dconf service) is
// given up, not waited for forever.
constexpr auto runTimeout = 10s;

} // namespace

std::optional<ColorScheme> colorSchemeFromGSettings(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed == u"'prefer-dark'")
        return ColorScheme::Dark;
    if (trimmed == u"'prefer-light'")
        return ColorScheme::Light;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> GSettingsTool::get(QString schema, QString key) const {
    // Every coroutine call here is made apart from its co_await: g++ 12 may
    // destroy the argument temporaries of a co_await operand twice.
    QCoro::Task<std::optional<QByteArray>> running = run({u"get"_s, schema, key});
    const std::optional<QByteArray> output = co_await running;
    if (!output)
        co_return std::nullopt;
    co_return QString::fromUtf8(*output).trimmed();
}

QCoro::Task<bool> GSettingsTool::set(QString schema, QString key, QString value) const {
    QCoro::Task<std::optional<QByteArray>> running = run({u"set"_s, schema, key, value});
    const std::optional<QByteArray> output = co_await running;
    co_return output.has_value();
}

QCoro::Task<std::optional<QByteArray>> GSettingsTool::run(QStringList arguments) {
    // Looked up on PATH now, so no run is attempted when there is none.
    const QString program = QStandardPaths::findExecutable(u"gsettings"_s);
    if (program.isEmpty())
        co_return std::nullopt;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its complaints (no such schema) only mean the key cannot be read.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    auto awaitable = qCoro(process);
    QCoro::Task<bool> finishing = awaitable.waitForFinished(runTimeout);
    if (!co_await finishing) {
        process.kill();
        process.waitForFinished();
        co_return std::nullopt;
    }
    if (process.error() == QProcess::FailedToStart ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    co_return process.readAllStandardOutput();
}

} // namespace Orv
