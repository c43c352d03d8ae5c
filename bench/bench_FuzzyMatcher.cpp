// SPDX-License-Identifier: GPL-3.0-or-later
// Scores 10,000 launcher rows for one query, as a root search does: the query
// is prepared once, every row is scored against it. Rows are application
// names, file names and command titles, each with keywords. Reports scorings
// per second; the time per iteration is the cost of one search's scoring.

#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Search/SearchResult.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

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

    QString typeName() const override { return u"BenchResult"_s; }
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

} // namespace

BENCHMARK(BM_ScoreResults)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreNormalisingEachTitle)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScorePreparedTitles)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
