// SPDX-License-Identifier: GPL-3.0-or-later
// Scores 10,000 launcher rows for one query, as a root search does: the query
// is prepared once, every row is scored against it. Rows are application
// names, file names and command titles, each with keywords. Reports scorings
// per second; the time per iteration is the cost of one search's scoring.
//
// Then one warm search over 10,000, 100,000 and 1,000,000 titles through a
// prepared `MatchIndex` (the best 50 rows, and every match in order) for the
// queries "s", "py", "config" and "qzxj", beside `fzf --filter` on the same
// titles (its whole process, one Go thread) when fzf is installed. Every row
// reports `cpu_ms`: CPU time per search, the child's for fzf.

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchIndex.h"
#include "Core/Matching/MatchTextCache.h"
#include "Core/Search/SearchResult.h"
#include "FixedSeedRandom.h"

#include <QFile>
#include <QList>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <random>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype rowCount = 10000;

struct Row {
    QString title;
    QStringList keywords;
};

const QList<Row>& rows() {
    static const QList<Row> all = [] {
        const QList<Row> applications = {
            {u"Firefox Web Browser"_s, {u"Internet"_s, u"WWW"_s}},
            {u"Visual Studio Code"_s, {u"Text Editor"_s, u"Development"_s}},
            {u"Terminal"_s, {u"Console"_s, u"Shell"_s, u"Command line"_s}},
            {u"LibreOffice Writer"_s, {u"Word processor"_s, u"Office"_s}},
            {u"LibreOffice Calc"_s, {u"Spreadsheet"_s, u"Office"_s}},
            {u"Thunderbird Mail"_s, {u"E-mail"_s, u"News"_s}},
            {u"GNU Image Manipulation Program"_s, {u"GIMP"_s, u"Graphics"_s}},
            {u"Inkscape"_s, {u"Vector"_s, u"Illustration"_s}},
            {u"Files"_s, {u"Folder"_s, u"Manager"_s, u"Explore"_s}},
            {u"Text Editor"_s, {u"gedit"_s, u"Notepad"_s}},
            {u"Calculator"_s, {u"Arithmetic"_s, u"Math"_s}},
            {u"System Monitor"_s, {u"Process"_s, u"CPU"_s, u"Memory"_s}},
            {u"Rhythmbox"_s, {u"Music"_s, u"Audio"_s, u"Player"_s}},
            {u"Shotwell"_s, {u"Photos"_s, u"Organizer"_s}},
            {u"VLC media player"_s, {u"Video"_s, u"Movie"_s}},
            {u"Kdenlive"_s, {u"Video editor"_s}},
            {u"Blender"_s, {u"3D"_s, u"Modeling"_s}},
            {u"Audacity"_s, {u"Sound"_s, u"Recorder"_s}},
            {u"OBS Studio"_s, {u"Streaming"_s, u"Recording"_s}},
            {u"Telegram Desktop"_s, {u"Chat"_s, u"Messenger"_s}},
            {u"Signal"_s, {u"Chat"_s, u"Messenger"_s}},
            {u"Obsidian"_s, {u"Notes"_s, u"Markdown"_s}},
            {u"Krita"_s, {u"Painting"_s, u"Graphics"_s}},
            {u"Disk Usage Analyzer"_s, {u"Storage"_s, u"Space"_s}},
            {u"Passwords and Keys"_s, {u"Seahorse"_s, u"Keyring"_s}},
            {u"Settings"_s, {u"Preferences"_s, u"Control Center"_s}},
            {u"Document Viewer"_s, {u"PDF"_s, u"Evince"_s}},
            {u"Image Viewer"_s, {u"Eye of GNOME"_s}},
            {u"Écran de veille"_s, {u"Économiseur"_s}},
            {u"Música"_s, {u"Reproductor"_s}},
        };
        const QList<Row> commands = {
            {u"Sleep"_s, {u"Quit all apps"_s, u"System"_s}},
            {u"Restart"_s, {u"Reboot"_s, u"System"_s}},
            {u"Shut Down"_s, {u"Power off"_s, u"System"_s}},
            {u"Lock Screen"_s, {u"System"_s}},
            {u"Log Out"_s, {u"Sign out"_s, u"System"_s}},
            {u"Toggle Dark Mode"_s, {u"Appearance"_s, u"Theme"_s}},
            {u"Empty Trash"_s, {u"Bin"_s, u"System"_s}},
            {u"Eject All Disks"_s, {u"Unmount"_s, u"Volumes"_s}},
            {u"Toggle Wi-Fi"_s, {u"Network"_s, u"Wireless"_s}},
            {u"Left Half"_s, {u"Window"_s, u"Snap"_s}},
            {u"Right Half"_s, {u"Window"_s, u"Snap"_s}},
            {u"Top Left Quarter"_s, {u"Window"_s}},
            {u"Center Window"_s, {u"Window"_s, u"Centre"_s}},
            {u"Maximize"_s, {u"Window"_s, u"Fill"_s}},
            {u"Next Display"_s, {u"Window"_s, u"Monitor"_s}},
            {u"Copy Path"_s, {u"File"_s}},
            {u"Clipboard History"_s, {u"Paste"_s}},
        };
        const std::array<QString, 24> stems = {
            u"report"_s,  u"budget"_s,     u"invoice"_s, u"résumé"_s,   u"notes"_s,  u"meeting"_s,
            u"draft"_s,   u"holiday"_s,    u"scan"_s,    u"contract"_s, u"slides"_s, u"backup"_s,
            u"diagram"_s, u"screenshot"_s, u"thesis"_s,  u"letter"_s,   u"photo"_s,  u"recipe"_s,
            u"music"_s,   u"documento"_s,  u"factura"_s, u"año"_s,      u"plan"_s,   u"roadmap"_s,
        };
        const std::array<QString, 10> extensions = {u".pdf"_s, u".docx"_s,  u".xlsx"_s, u".md"_s,
                                                    u".jpg"_s, u".png"_s,   u".txt"_s,  u".odt"_s,
                                                    u".mp3"_s, u".tar.gz"_s};
        const std::array<QString, 6> folders = {u"~/Documents/Work"_s, u"~/Downloads"_s,
                                                u"~/Pictures/2023"_s,  u"~/Music"_s,
                                                u"~/Desktop"_s,        u"~/Documentos/Año 2024"_s};
        std::mt19937 random(20240514);
        const auto pick = [&](const auto& list) { return list[random() % list.size()]; };

        QList<Row> rows = applications + commands;
        while (rows.size() < rowCount) {
            const QString separator = (random() % 2) ? u"_"_s : u" "_s;
            QString name = pick(stems);
            if (random() % 2)
                name += separator + pick(stems);
            if (random() % 3 == 0)
                name += separator + QString::number(2015 + random() % 10);
            if (random() % 5 == 0)
                name = name.left(1).toUpper() + name.mid(1) + u" (final)"_s;
            rows.append({name + pick(extensions), {pick(folders)}});
        }
        return rows;
    }();
    return all;
}

const std::array<QString, 8> queries = {
    u"s"_s, u"vs"_s, u"doc"_s, u"term"_s, u"repor"_s, u"screen"_s, u"firefox"_s, u"document"_s,
};

// One query per length from 1 to 8 characters.
QString queryFor(const benchmark::State& state) {
    return queries.at(static_cast<size_t>(state.range(0) - 1));
}

void reportScorings(benchmark::State& state) {
    const auto scorings = static_cast<double>(state.iterations()) * double(rows().size());
    state.counters["scorings/s"] = benchmark::Counter(scorings, benchmark::Counter::kIsRate);
    state.SetLabel(queryFor(state).toStdString());
}

// A row scored by the shared result rule, its keywords joined into the
// subtitle.
class BenchResult : public Orv::SearchResult {
public:
    explicit BenchResult(const Row& row)
        : m_title(row.title)
        , m_subtitle(row.keywords.join(u" · "_s)) {}

    QString id() const override { return m_title; }
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }
    Orv::ResultIcon icon() const override { return {}; }
    Orv::CommandInvocation primaryInvocation() const override { return {"orv.bench.open", {}}; }
    double score(const Orv::SearchQuery& query) const override {
        return titleAndSubtitleScore(query);
    }

private:
    QString m_title;
    QString m_subtitle;
};

// What one root search costs: fresh results over the texts of the searches
// before, scored by `SearchResult::score` (the normalised texts come from the
// thread's cache once the first iteration has filled it).
void BM_ScoreResults(benchmark::State& state) {
    Orv::SearchResultList results;
    for (const Row& row : rows())
        results.append(std::make_shared<BenchResult>(row));
    const Orv::SearchQuery query(queryFor(state));
    for (auto _ : state) {
        double total = 0;
        for (const auto& result : results)
            total += result->score(query);
        benchmark::DoNotOptimize(total);
    }
    reportScorings(state);
}

// No cache: every title normalised on every call, keywords only when the
// title does not match.
void BM_ScoreNormalisingEachTitle(benchmark::State& state) {
    const Orv::MatchQuery query(queryFor(state));
    for (auto _ : state) {
        double total = 0;
        for (const Row& row : rows())
            total += Orv::fuzzyScore(query, Orv::MatchText(row.title), row.keywords);
        benchmark::DoNotOptimize(total);
    }
    reportScorings(state);
}

// Titles and keywords kept in their prepared form (an index that keeps them).
void BM_ScorePreparedTitles(benchmark::State& state) {
    struct PreparedRow {
        Orv::MatchText title;
        QList<Orv::MatchText> keywords;
    };
    QList<PreparedRow> prepared;
    for (const Row& row : rows()) {
        PreparedRow each{Orv::MatchText(row.title), {}};
        for (const QString& keyword : row.keywords)
            each.keywords.append(Orv::MatchText(keyword));
        prepared.append(std::move(each));
    }
    const Orv::MatchQuery query(queryFor(state));
    for (auto _ : state) {
        double total = 0;
        for (const PreparedRow& row : prepared)
            total += Orv::fuzzyScore(query, row.title, row.keywords);
        benchmark::DoNotOptimize(total);
    }
    reportScorings(state);
}

// The titles of the size benchmarks: file names of one to three words,
// some with a year, mostly with an extension, in a few cases and spellings.
QStringList titleCorpus(qsizetype count) {
    static const std::array<QString, 32> words = {
        u"config"_s,   u"report"_s,      u"budget"_s,  u"invoice"_s,  u"résumé"_s,   u"notes"_s,
        u"meeting"_s,  u"draft"_s,       u"holiday"_s, u"scan"_s,     u"contract"_s, u"slides"_s,
        u"backup"_s,   u"diagram"_s,     u"server"_s,  u"thesis"_s,   u"letter"_s,   u"photo"_s,
        u"python"_s,   u"setup"_s,       u"script"_s,  u"año"_s,      u"plan"_s,     u"roadmap"_s,
        u"Settings"_s, u"Player"_s,      u"Studio"_s,  u"Terminal"_s, u"Écran"_s,    u"pyproject"_s,
        u"deploy"_s,   u"Spreadsheet"_s,
    };
    static const std::array<QString, 12> extensions = {
        u".pdf"_s, u".docx"_s, u".py"_s,   u".md"_s,  u".jpg"_s,    u".png"_s,
        u".txt"_s, u".conf"_s, u".yaml"_s, u".mp3"_s, u".tar.gz"_s, QString()};
    Orv::Bench::FixedSeedRandom random;
    const auto pick = [&](const auto& list) { return list[random.below(list.size())]; };
    QStringList titles;
    titles.reserve(count);
    while (titles.size() < count) {
        const QString separator = random.below(3) == 0 ? u" "_s : u"_"_s;
        QString title = pick(words);
        for (std::uint32_t more = random.below(3); more > 0; --more)
            title += separator + pick(words);
        if (random.below(4) == 0)
            title += separator + QString::number(2000 + random.below(26));
        titles.append(title + pick(extensions));
    }
    return titles;
}

const std::array<QString, 4> sizeQueries = {u"s"_s, u"py"_s, u"config"_s, u"qzxj"_s};

// The titles and their index for each size, built once.
struct Corpus {
    QStringList titles;
    Orv::MatchIndex index;
};

const Corpus& corpusOf(qsizetype count) {
    static std::map<qsizetype, Corpus> corpora;
    auto found = corpora.find(count);
    if (found == corpora.end()) {
        QStringList titles = titleCorpus(count);
        Orv::MatchIndex index(titles);
        found = corpora.emplace(count, Corpus{std::move(titles), std::move(index)}).first;
    }
    return found->second;
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void labelSizeRow(benchmark::State& state, double cpuSeconds) {
    state.counters["cpu_ms"] = cpuSeconds * 1000 / double(state.iterations());
    state.SetLabel(sizeQueries.at(size_t(state.range(1))).toStdString());
}

// Times `search(corpus, query)` for the row's size and query, the query
// prepared in every search.
template <typename Search>
void timeSearches(benchmark::State& state, const Search& search) {
    const Corpus& corpus = corpusOf(state.range(0));
    const QString& text = sizeQueries.at(size_t(state.range(1)));
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        const Orv::MatchQuery query(text);
        benchmark::DoNotOptimize(search(corpus, query));
    }
    labelSizeRow(state, threadCpuSeconds() - start);
}

// One search: every title scored, the best 50 in order (what the panel can
// show).
void BM_IndexSearchBest50(benchmark::State& state) {
    timeSearches(state, [](const Corpus& corpus, const Orv::MatchQuery& query) {
        return corpus.index.ranked(query, 50);
    });
}

// One search that orders every match, as `fzf --filter` prints them.
void BM_IndexSearchAllInOrder(benchmark::State& state) {
    timeSearches(state, [](const Corpus& corpus, const Orv::MatchQuery& query) {
        return corpus.index.ranked(query);
    });
}

// The path without an index: every title through the thread's text cache,
// then the matches stably sorted by score.
void BM_CachedTextSearchAllInOrder(benchmark::State& state) {
    timeSearches(state, [](const Corpus& corpus, const Orv::MatchQuery& query) {
        Orv::MatchTextCache& cache = Orv::MatchTextCache::forThisThread();
        std::vector<Orv::IndexMatch> found;
        for (qsizetype row = 0; row < corpus.titles.size(); ++row) {
            if (const double score = Orv::fuzzyScore(query, cache.get(corpus.titles.at(row)));
                score > 0)
                found.push_back({row, score});
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const auto& a, const auto& b) { return a.score > b.score; });
        return found;
    });
}

// `fzf --filter QUERY` over the titles, one line each, its output dropped;
// the time is the child's CPU time (user and system).
void BM_FzfFilter(benchmark::State& state, const std::string& fzf) {
    const Corpus& corpus = corpusOf(state.range(0));
    const std::string query = sizeQueries.at(size_t(state.range(1))).toStdString();
    QTemporaryDir folder;
    const QString input = folder.filePath(u"titles.txt"_s);
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the titles for fzf");
            return;
        }
        file.write((corpus.titles.join(u'\n') + u'\n').toUtf8());
    }
    const std::string inputPath = input.toStdString();
    std::vector<std::string> environment;
    for (char** each = environ; *each; ++each) {
        if (std::string_view(*each).substr(0, 11) != "GOMAXPROCS=")
            environment.emplace_back(*each);
    }
    environment.emplace_back("GOMAXPROCS=1");
    std::vector<char*> envp;
    for (std::string& each : environment)
        envp.push_back(each.data());
    envp.push_back(nullptr);
    std::string program = fzf;
    std::string filter = "--filter";
    std::string queryArgument = query;
    char* argv[] = {program.data(), filter.data(), queryArgument.data(), nullptr};

    double cpuSeconds = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, fzf.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            state.SkipWithError("cannot start fzf");
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const double seconds = double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec) +
                               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(seconds);
        cpuSeconds += seconds;
    }
    labelSizeRow(state, cpuSeconds);
}

void sizesAndQueries(benchmark::internal::Benchmark* benchmark) {
    for (const int64_t size : {10000, 100000, 1000000}) {
        for (int64_t query = 0; query < int64_t(sizeQueries.size()); ++query)
            benchmark->Args({size, query});
    }
}

} // namespace

BENCHMARK(BM_ScoreResults)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreNormalisingEachTitle)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScorePreparedTitles)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_IndexSearchBest50)->Apply(sizesAndQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexSearchAllInOrder)->Apply(sizesAndQueries)->Unit(benchmark::kMillisecond);
// Up to 100,000 titles: the cache holds fewer, so at 1,000,000 it takes seconds.
BENCHMARK(BM_CachedTextSearchAllInOrder)
    ->ArgsProduct({{10000, 100000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const QString fzf = QStandardPaths::findExecutable(u"fzf"_s);
    if (fzf.isEmpty()) {
        std::fputs("fzf is not installed: the runs beside it are left out\n", stderr);
    } else {
        benchmark::RegisterBenchmark("BM_FzfFilter", BM_FzfFilter, fzf.toStdString())
            ->Apply(sizesAndQueries)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
