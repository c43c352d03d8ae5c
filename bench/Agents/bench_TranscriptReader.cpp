// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a generated 100 MB transcript of the claude tool: its summary from the
// file (readSessionSummary) and all its events (parseSessionEvents), and, as a
// yardstick, simdjson parsing the same lines. Throughput counts the file's
// bytes; "peak_rss_MB" is the process's peak resident memory after the run.

#include "Agents/Sessions/JSONLSessionReader.h"
#include "Core/Storage/Json.h"
#include "FixedSeedRandom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <simdjson.h>
#include <string>
#include <sys/resource.h>

namespace {

using Orv::JSONLSessionReader;

// 104,857,600 bytes, a lower bound: the writer stops after the first record that reaches it, so
// the transcript ends slightly above.
constexpr qsizetype transcriptBytes = 100 << 20;

using Random = Orv::Bench::FixedSeedRandom;

// These go into JSON strings as they stand, so an entry must already be escaped: the one with
// quotes is written as \"q\" and decodes to "q".
const char* const words[] = {
    "the",   "reader", "returns", "a",     "list",     "of",        "events",  "when",
    "agent", "reply",  "streams", "into",  "view",     "café",      "naïve",   "résumé",
    "build", "test",   "cmake",   "ninja", "function", "value",     "thread",  "queue",
    "—",     "error",  "message", "file",  "path",     "\\\"q\\\"", "because", "🙂",
};

// Builds the transcript in memory, one JSON object per line. Each record method calls head(),
// which leaves the object open, then adds its own fields, the closing braces and the newline. All
// draw from the one m_random, so an extra draw anywhere changes all the text after it.
class TranscriptWriter {
public:
    // For one call per writer, as m_out is not cleared first.
    QByteArray write() {
        // The spare megabyte takes the overshoot of the last record. The longest, a tool result of
        // 12,299 words, stays under 120 KB, so the buffer need not grow.
        m_out.reserve(transcriptBytes + (1 << 20));
        line(
            R"({"type":"system","subtype":"init","session_id":"6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0","model":"sonnet","tools":["Read","Write","Edit","Bash","Grep"]})");
        while (m_out.size() < transcriptBytes) {
            // Ten equal draws weight the mix by record count: one in ten each for meta and result
            // lines, two in ten for each other kind.
            switch (m_random.below(10)) {
            case 0:
                meta();
                break;
            case 1:
            case 2:
                prompt();
                break;
            case 3:
            case 4:
                reply();
                break;
            case 5:
            case 6:
                toolUse();
                break;
            case 7:
            case 8:
                toolResult();
                break;
            default:
                result();
            }
        }
        return m_out;
    }

private:
    void text(std::uint32_t wordCount) {
        for (std::uint32_t i = 0; i < wordCount; ++i) {
            // Every 17th word follows a blank line, written as escaped \n pairs. A raw newline
            // here would cut the record in two.
            if (i > 0)
                m_out += (i % 17 == 0) ? "\\n\\n" : " ";
            m_out += words[m_random.below(std::size(words))];
        }
    }

    // Leaves the object without its closing brace, so whatever the caller appends must start with
    // a comma and end with the brace and a newline.
    void head(const char* type) {
        ++m_second;
        m_out +=
            R"({"parentUuid":"0b7c1d2e-3f40-4152-8364-758697a8b9ca","isSidechain":false,)"
            R"("cwd":"/run/user/1000/orv/agent","sessionId":"6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0",)"
            R"("version":"1.0.0","type":")";
        m_out += type;
        m_out += R"(","timestamp":"2026-02-01T)";
        // Each record is one second after the last, so times rise whatever the random
        // milliseconds. Record 3,725 gets 11:02:05; the hour stays within 10 to 19 and returns to
        // 10 after 36,000 records.
        m_out += QByteArray::number(10 + m_second / 3600 % 10).rightJustified(2, '0') + ':' +
                 QByteArray::number(m_second / 60 % 60).rightJustified(2, '0') + ':' +
                 QByteArray::number(m_second % 60).rightJustified(2, '0') + '.' +
                 QByteArray::number(m_random.below(1000)).rightJustified(3, '0') + 'Z';
        m_out += R"(","uuid":")";
        // Not drawn from m_random, so the bytes differ from run to run.
        m_out += Orv::Json::uuidText(QUuid::createUuid()).toLower().toLatin1();
        m_out += '"';
    }

    void line(const char* text) {
        m_out += text;
        m_out += '\n';
    }

    void meta() {
        head("user");
        m_out += R"(,"isMeta":true,"message":{"role":"user","content":"<local-command>)";
        text(10);
        m_out += "\"}}\n";
    }

    void prompt() {
        head("user");
        m_out += R"(,"message":{"role":"user","content":")";
        text(5 + m_random.below(60));
        m_out += "\"}}\n";
    }

    void reply() {
        head("assistant");
        m_out +=
            R"(,"message":{"id":"msg_1","role":"assistant","model":"sonnet","content":[{"type":"text","text":")";
        text(200 + m_random.below(1500));
        m_out += R"("}],"usage":{"input_tokens":1200,"output_tokens":640}}})";
        m_out += '\n';
    }

    void toolUse() {
        head("assistant");
        m_out +=
            R"(,"message":{"role":"assistant","content":[{"type":"text","text":"Writing it."},)"
            R"({"type":"tool_use","id":"toolu_)";
        m_out += QByteArray::number(m_random.below(1u << 30));
        m_out += R"(","name":"Write","input":{"file_path":"/src/module.cpp","content":")";
        text(500 + m_random.below(8000));
        m_out += "\"}}]}}\n";
    }

    // A user record like prompts and meta lines; only the content tells them apart.
    void toolResult() {
        head("user");
        m_out +=
            R"(,"message":{"role":"user","content":[{"type":"tool_result","tool_use_id":"toolu_1","content":[{"type":"text","text":")";
        text(300 + m_random.below(12000));
        m_out += "\"}],\"is_error\":false}]}}\n";
    }

    void result() {
        head("result");
        m_out += R"(,"subtype":"success","total_cost_usd":0.0123,"duration_ms":4312,)"
                 R"("usage":{"input_tokens":5300,"output_tokens":870}})";
        m_out += '\n';
    }

    QByteArray m_out;
    Random m_random;
    std::uint32_t m_second = 0;
};

// Generated on the first call and then shared, so the file and the in-memory benchmarks measure
// the same bytes.
const QByteArray& transcript() {
    static const QByteArray bytes = TranscriptWriter().write();
    return bytes;
}

// The transcript as a session file in a private home's project folder.
struct TranscriptFile {
    TranscriptFile() {
        // Set before the path is asked for, so that the transcript lands in the temporary home. It
        // stays set for the rest of the process.
        qputenv("HOME", QFile::encodeName(home.path()));
        const QString path = JSONLSessionReader::transcriptPath(id, cwd);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(transcript()) != transcript().size())
            qFatal("cannot write the transcript");
    }

    QTemporaryDir home;
    // The same id and folder that head() writes into each record; change them together.
    const QUuid id{QStringLiteral("6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1f0")};
    const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(QStringLiteral("/run/user/1000/orv/agent"))};
};

void reportPeakMemory(benchmark::State& state) {
    // Linux gives ru_maxrss in kilobytes, hence the division. It is a high-water mark that never
    // falls, so a benchmark's figure includes the peaks of those run before it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_SummaryFromFile(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the file is written once, outside the timed loop.
    static TranscriptFile file;
    for (auto _ : state) {
        auto summary = JSONLSessionReader::readSessionSummary(file.id, file.cwd);
        if (!summary)
            state.SkipWithError("no summary");
        benchmark::DoNotOptimize(summary);
    }
    state.SetBytesProcessed(state.iterations() * transcript().size());
    reportPeakMemory(state);
}

void BM_ParseSessionEvents(benchmark::State& state) {
    const QDateTime at = QDateTime::currentDateTimeUtc();
    qsizetype events = 0;
    for (auto _ : state) {
        // The parsed list is destroyed within the iteration, so freeing the events is part of the
        // time.
        const auto parsed = JSONLSessionReader::parseSessionEvents(transcript(), at);
        events = parsed.size();
        benchmark::DoNotOptimize(parsed.data());
    }
    state.counters["events"] = double(events);
    state.SetBytesProcessed(state.iterations() * transcript().size());
    reportPeakMemory(state);
}

// simdjson's DOM parser over the same lines, each parsed whole and its
// "type" read, as the summary's first steps do.
void BM_SimdjsonLines(benchmark::State& state) {
    // Kept across lines and iterations so its buffers are reused. An element points into them and
    // is valid only until the next parse.
    simdjson::dom::parser parser;
    const QByteArray& bytes = transcript();
    for (auto _ : state) {
        std::size_t users = 0;
        for (const QByteArrayView line : JSONLSessionReader::splitJSONLLines(bytes)) {
            simdjson::dom::element element;
            // get() returns an error code, so true means the line did not parse and is skipped.
            if (parser.parse(line.data(), std::size_t(line.size())).get(element))
                continue;
            std::string_view type;
            if (!element["type"].get(type) && type == "user")
                ++users;
        }
        benchmark::DoNotOptimize(users);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(BM_SimdjsonLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SummaryFromFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseSessionEvents)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
