// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace Orv::Bench {

/// The benchmark body that reads the bytes of every file in every collection
/// of the vdir at `root`: the part of a cold scan that any reader pays.
inline void readEveryVdirFile(benchmark::State& state, const QString& root) {
    QStringList paths;
    const QDir folder(root);
    for (const QString& name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir collection(folder.filePath(name));
        for (const QString& file : collection.entryList(QDir::Files))
            paths << collection.filePath(file);
    }
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QString& path : std::as_const(paths)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bytes += file.readAll().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace Orv::Bench
