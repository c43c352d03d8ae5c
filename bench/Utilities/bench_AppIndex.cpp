// SPDX-License-Identifier: GPL-3.0-or-later
// The installed-application scan over 1,000 generated desktop entries: cold
// (the entries' pages dropped from the page cache before each run) and warm.
#include "Utilities/Apps/AppIndexOrder.h"
#include "Utilities/Apps/AppIndexSources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int entryCount = 1000;
constexpr int programCount = 100;

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        std::abort();
}

// A data folder as a distribution fills it: most entries at the top, some in
// vendor subfolders, several languages, a few hidden from menus.
struct Fixture {
    QTemporaryDir root;
    QStringList files;
    QByteArray savedPath = qgetenv("PATH");

    Fixture() {
        const QString bin = root.filePath(QStringLiteral("bin"));
        for (int i = 0; i < programCount; ++i) {
            const QString program = bin + QStringLiteral("/program-%1").arg(i);
            writeFile(program, "#!/bin/sh\n");
            QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
        }
        // Programs are looked up along a PATH of usual length.
        QStringList path;
        for (const char* folder : {"sbin", "local/bin", "usr/bin", "games"})
            path.append(root.filePath(QString::fromLatin1(folder)));
        path.append(bin);
        qputenv("PATH", QFile::encodeName(path.join(u':')));

        for (int i = 0; i < entryCount; ++i) {
            const QString name = i % 10 == 0
                                     ? QStringLiteral("vendor%1/app-%2.desktop").arg(i % 3).arg(i)
                                     : QStringLiteral("org.example.App%1.desktop").arg(i);
            QByteArray content = "[Desktop Entry]\nType=Application\nVersion=1.5\n";
            content += "Name=Application " + QByteArray::number(i) + "\n";
            for (const char* lang : {"de", "fr", "es", "pt_BR", "sr@latin", "zh_CN"})
                content += "Name[" + QByteArray(lang) + "]=App " + lang + " " +
                           QByteArray::number(i) + "\n";
            content += "Comment=Does the thing number " + QByteArray::number(i) + "\n";
            content += "Exec=program-" + QByteArray::number(i % programCount) + " %U\n";
            content += "Icon=org.example.App" + QByteArray::number(i) + "\n";
            content += "Categories=Utility;Development;\nKeywords=tool;thing;\n";
            if (i % 50 == 0)
                content += "NoDisplay=true\n";
            content += "\n[Desktop Action new-window]\nName=New Window\nExec=program-1 --new\n";
            const QString file = root.filePath(QStringLiteral("share/applications/") + name);
            writeFile(file, content);
            files.append(file);
        }
        ::sync();
    }

    ~Fixture() { qputenv("PATH", savedPath); }

    Orv::AppIndexSources sources() const {
        return Orv::AppIndexSources::desktopFolders(
            Orv::ApplicationFolders{{root.filePath(QStringLiteral("share/applications"))}, {}},
            Orv::DesktopLocale(QStringLiteral("de_DE.UTF-8")), Orv::DesktopEntryFilter());
    }

    // Drops the entries' pages from the page cache (they are clean after
    // sync), so the next scan reads them from disk again. Folder and inode
    // caches stay warm.
    void dropCachedPages() const {
        for (const QString& file : files) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
            if (fd >= 0) {
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                ::close(fd);
            }
        }
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// What a refresh's first worker does: scan, read dates, de-duplicate, sort.
// The "CPU" column counts the calling thread alone; `process_cpu_ms` adds the
// scan's reading threads.
void scanAndIndex(const Orv::AppIndexSources& sources, benchmark::State& state) {
    const double cpuBefore = processCpuMs();
    const Orv::AppFolderScan scan = sources.scanFolders();
    const QList<Orv::AppEntry> index = Orv::dedupeAppEntries(scan.entries);
    benchmark::DoNotOptimize(index.size());
    state.counters["entries"] = static_cast<double>(index.size());
    state.counters["process_cpu_ms"] += processCpuMs() - cpuBefore;
}

void averageProcessCpu(benchmark::State& state) {
    state.counters["process_cpu_ms"].flags = benchmark::Counter::kAvgIterations;
}

void BM_AppIndexScanCold(benchmark::State& state) {
    const Orv::AppIndexSources sources = fixture().sources();
    for (auto _ : state) {
        state.PauseTiming();
        fixture().dropCachedPages();
        state.ResumeTiming();
        scanAndIndex(sources, state);
    }
    averageProcessCpu(state);
}
BENCHMARK(BM_AppIndexScanCold)->Unit(benchmark::kMillisecond);

void BM_AppIndexScanWarm(benchmark::State& state) {
    const Orv::AppIndexSources sources = fixture().sources();
    scanAndIndex(sources, state);
    state.counters["process_cpu_ms"] = 0;
    for (auto _ : state)
        scanAndIndex(sources, state);
    averageProcessCpu(state);
}
BENCHMARK(BM_AppIndexScanWarm)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
