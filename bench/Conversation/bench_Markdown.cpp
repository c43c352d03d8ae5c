// SPDX-License-Identifier: GPL-3.0-or-later
// Parses a 1 MB chat transcript of mixed markdown with Orv's block parser, with
// and without reading each block's inline markup, and with md4c on the same
// text; then fills a text document with it as the selectable views do.
// Throughput counts the transcript's UTF-8 bytes in every case. Then one
// hostile paragraph, 1 MB of backtick runs of ever new lengths (1, 2, 3 …),
// none closed, read as inline markdown and by md4c.

#include "Conversation/Markdown/AttributedMarkdown.h"
#include "Conversation/Markdown/InlineMarkdown.h"
#include "Conversation/Markdown/MarkdownBlockParser.h"
#include "FixedSeedRandom.h"

#include <QColor>
#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include <array>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <md4c.h>
#include <string>
#include <variant>

namespace {

// This is a lower bound, not an exact size: both generators below test it before they append, so
// the text ends a little past 1,048,576 bytes.
constexpr std::size_t transcriptBytes = 1 << 20;

using Random = Orv::Bench::FixedSeedRandom;

// Some words take several UTF-8 bytes per character, so the text's byte count is larger than its
// QString length: "café" is 5 bytes and 4 UTF-16 units, "—" is 3 bytes and 1 unit.
constexpr std::array words{
    "the",     "parser", "returns", "a",       "list",     "of",       "blocks", "when",
    "agent",   "reply",  "streams", "into",    "view",     "café",     "naïve",  "résumé",
    "build",   "test",   "cmake",   "ninja",   "function", "variable", "thread", "queue",
    "—",       "value",  "error",   "message", "file",     "path",     "window", "launcher",
    "session", "token",  "model",   "output",  "because",  "then",     "über",   "🙂",
};

// Builds the transcript by appending to one string. Every choice is drawn in turn from the same
// generator, so adding, removing or reordering a draw changes all the text after it, and results
// from before and after such a change are not comparable.
class TranscriptWriter {
public:
    // The size is tested only between messages, so the last message is always whole. A second call
    // would find the text long enough and return it unchanged.
    std::string write() {
        while (m_text.size() < transcriptBytes) {
            m_text += "## ";
            m_text += m_random.below(2) ? "You" : "Assistant";
            m_text += "\n\n";
            // below() excludes its bound, so this gives 3 to 8 blocks.
            const std::uint32_t blocks = 3 + m_random.below(6);
            for (std::uint32_t block = 0; block < blocks; ++block) {
                writeBlock();
                // Each block already ends its own last line, so this newline makes an empty line.
                // Without it neighbouring paragraphs would merge, and a "---" right under a
                // paragraph would read in CommonMark as a heading underline instead of a rule.
                m_text += '\n';
            }
        }
        return m_text;
    }

private:
    void word() { m_text += words[m_random.below(words.size())]; }

    void wrappedWord(const char* before, const char* after) {
        m_text += before;
        word();
        m_text += after;
    }

    // One word, now and then with inline markup around it.
    void decoratedWord() {
        // Values 0 to 5 add markup and the other eight give a bare word, so on average 6 words in
        // 14 are decorated.
        switch (m_random.below(14)) {
        case 0:
            return wrappedWord("**", "**");
        case 1:
            return wrappedWord("*", "*");
        case 2:
            return wrappedWord("`", "()`");
        case 3:
            // A link takes two draws: this call writes the label and leaves the target open, and
            // the next, with nothing in front, adds a second word and the closing parenthesis.
            wrappedWord("[", "](https://example.org/docs/");
            return wrappedWord("", ")");
        case 4:
            return wrappedWord("~~", "~~");
        case 5:
            // Gives words such as snake_case_parser, whose inner underscores CommonMark leaves as
            // plain text.
            return wrappedWord("snake_case_", "");
        default:
            return word();
        }
    }

    // Writes from `minimum` to `minimum + spread - 1` words: sentence(4, 8) gives 4 to 11. A link
    // counts as one word here.
    void sentence(std::uint32_t minimum, std::uint32_t spread) {
        const std::uint32_t count = minimum + m_random.below(spread);
        for (std::uint32_t index = 0; index < count; ++index) {
            if (index > 0)
                m_text += ' ';
            decoratedWord();
        }
    }

    void writeBlock() {
        switch (m_random.below(10)) {
        case 0:
            m_text += "### ";
            sentence(2, 4);
            m_text += '\n';
            break;
        case 1:
        case 2:
            for (std::uint32_t item = 0, items = 3 + m_random.below(4); item < items; ++item) {
                // Indents of 0, 2 or 4 spaces are drawn for each item on its own, so nesting can
                // jump in and out between neighbours.
                m_text += std::string(2 * m_random.below(3), ' ');
                // The + binds tighter than the ?:, so ". " joins only the number. Two items in
                // three are bullets; a numbered one takes its position in the block, as in "- ",
                // "2. ", "- ".
                m_text += m_random.below(3) ? "- " : std::to_string(item + 1) + ". ";
                sentence(4, 8);
                m_text += '\n';
            }
            break;
        case 3:
            m_text += "```cpp\n";
            for (std::uint32_t line = 0, lines = 4 + m_random.below(12); line < lines; ++line) {
                m_text += std::string(4 * m_random.below(3), ' ');
                m_text += "auto value = parse(input, 42); // ";
                word();
                m_text += '\n';
            }
            m_text += "```\n";
            break;
        case 4:
            // None of the words or their markup holds a pipe, so each row written below keeps
            // exactly the three cells of this header.
            m_text += "| Name | Kind | Notes |\n|---|:-:|---|\n";
            for (std::uint32_t row = 0, rows = 2 + m_random.below(5); row < rows; ++row) {
                m_text += "| ";
                decoratedWord();
                m_text += " | ";
                word();
                m_text += " | ";
                sentence(2, 5);
                m_text += " |\n";
            }
            break;
        case 5:
            for (std::uint32_t line = 0, lines = 1 + m_random.below(3); line < lines; ++line) {
                m_text += "> ";
                sentence(5, 10);
                m_text += '\n';
            }
            break;
        case 6:
            m_text += "---\n";
            break;
        default:
            // Values 7 to 9 come here, so about three blocks in ten are paragraphs, of 1 to 4
            // lines with 8 to 15 words each.
            for (std::uint32_t line = 0, lines = 1 + m_random.below(4); line < lines; ++line) {
                sentence(8, 8);
                m_text += '\n';
            }
        }
    }

    Random m_random;
    std::string m_text;
};

// Built on the first call and then shared, so all the benchmarks over it read the same bytes. They
// fetch it before their timing loop, which keeps the generation out of the measurement.
const std::string& transcript() {
    static const std::string text = TranscriptWriter().write();
    return text;
}

// The UTF-16 copy is made once as well, so a benchmark reading this text does not time the
// conversion.
const QString& transcriptText() {
    static const QString text = QString::fromStdString(transcript());
    return text;
}

// What the views read as inline markdown: every text of a block but code.
std::size_t readInlineTexts(const QList<Orv::MarkdownBlock>& blocks) {
    // The sum depends on each inline parse, which gives the callers one value to hand to
    // DoNotOptimize.
    std::size_t runs = 0;
    const auto read = [&runs](const QString& text) {
        runs += std::size_t(Orv::inlineMarkdown(text).runs.size());
    };
    for (const Orv::MarkdownBlock& block : blocks) {
        if (const auto* paragraph = std::get_if<Orv::MarkdownBlock::Paragraph>(&block.kind)) {
            read(paragraph->text);
        } else if (const auto* heading = std::get_if<Orv::MarkdownBlock::Heading>(&block.kind)) {
            read(heading->text);
        } else if (const auto* bullet = std::get_if<Orv::MarkdownBlock::Bullet>(&block.kind)) {
            read(bullet->text);
        } else if (const auto* quote = std::get_if<Orv::MarkdownBlock::Blockquote>(&block.kind)) {
            read(quote->text);
        } else if (const auto* table = std::get_if<Orv::MarkdownBlock::Table>(&block.kind)) {
            // Each header and body cell is parsed as a text of its own, so a table costs many
            // short calls where a paragraph costs one.
            for (const QString& cell : table->headers)
                read(cell);
            for (const QStringList& row : table->rows) {
                for (const QString& cell : row)
                    read(cell);
            }
        }
    }
    return runs;
}

// Call this after the timing loop, when the iteration count is final. The factors are widened
// first because 2,048 iterations of 2^20 bytes already come to 2^31, more than a 32-bit int holds.
void setThroughput(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(transcript().size()));
}

void BM_OrvBlocks(benchmark::State& state) {
    const QString& text = transcriptText();
    for (auto _ : state) {
        // The list lives inside the loop, so freeing the blocks is timed along with parsing them.
        const QList<Orv::MarkdownBlock> blocks = Orv::parseMarkdownBlocks(text);
        benchmark::DoNotOptimize(blocks.size());
    }
    setThroughput(state);
}
BENCHMARK(BM_OrvBlocks)->Unit(benchmark::kMillisecond);

void BM_OrvBlocksAndInline(benchmark::State& state) {
    const QString& text = transcriptText();
    for (auto _ : state) {
        const QList<Orv::MarkdownBlock> blocks = Orv::parseMarkdownBlocks(text);
        benchmark::DoNotOptimize(readInlineTexts(blocks));
    }
    setThroughput(state);
}
BENCHMARK(BM_OrvBlocksAndInline)->Unit(benchmark::kMillisecond);

// The same, from the UTF-8 bytes md4c reads, so the conversion is counted too.
void BM_OrvBlocksAndInlineFromUtf8(benchmark::State& state) {
    const std::string& text = transcript();
    for (auto _ : state) {
        const QList<Orv::MarkdownBlock> blocks =
            Orv::parseMarkdownBlocks(QString::fromUtf8(text.data(), qsizetype(text.size())));
        benchmark::DoNotOptimize(readInlineTexts(blocks));
    }
    setThroughput(state);
}
BENCHMARK(BM_OrvBlocksAndInlineFromUtf8)->Unit(benchmark::kMillisecond);

// md4c with callbacks that only count, and the extensions of Orv's dialect.
MD_PARSER countingMd4cParser() {
    // Zeroing the struct sets the ABI version to 0, as md4c expects, and leaves the optional
    // callbacks null. The five set below are called by md4c, so the two leave callbacks must be
    // present although they count nothing. A return value of 0 lets the parse go on.
    MD_PARSER parser{};
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_NOHTML;
    // The last parameter is the user pointer given to md_parse(), so it has to point to a
    // std::size_t.
    parser.enter_block = [](MD_BLOCKTYPE, void*, void* count) {
        ++*static_cast<std::size_t*>(count);
        return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE, void*, void*) { return 0; };
    parser.enter_span = [](MD_SPANTYPE, void*, void* count) {
        ++*static_cast<std::size_t*>(count);
        return 0;
    };
    parser.leave_span = [](MD_SPANTYPE, void*, void*) { return 0; };
    parser.text = [](MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void* count) {
        ++*static_cast<std::size_t*>(count);
        return 0;
    };
    return parser;
}

// Takes the text as a parameter and counts that text's bytes, so it serves both the transcript and
// the backtick runs. md4c only reports events here and builds no result, whereas Orv's parser
// returns a list of blocks.
void runMd4c(benchmark::State& state, const std::string& text) {
    const MD_PARSER parser = countingMd4cParser();
    for (auto _ : state) {
        std::size_t count = 0;
        md_parse(text.data(), MD_SIZE(text.size()), &parser, &count);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void BM_Md4c(benchmark::State& state) {
    runMd4c(state, transcript());
}
BENCHMARK(BM_Md4c)->Unit(benchmark::kMillisecond);

// Runs of 1, 2, 3 … backticks, one space apart, up to 1 MB: no run closes
// another.
const std::string& backtickRuns() {
    static const std::string text = [] {
        std::string runs;
        // After n runs the text holds n(n + 3) / 2 bytes. 1,446 runs give 1,047,627, still under
        // the limit, so one more is added and the text ends at 1,049,075 bytes with 1,447 runs. A
        // code span closes only on a run of equal length, so a parser that searched to the end
        // from each opener would take quadratic time.
        for (std::size_t length = 1; runs.size() < transcriptBytes; ++length) {
            runs.append(length, '`');
            runs += ' ';
        }
        return runs;
    }();
    return text;
}

void BM_OrvInlineBacktickRuns(benchmark::State& state) {
    const std::string& runs = backtickRuns();
    const QString text = QString::fromStdString(runs);
    for (auto _ : state)
        benchmark::DoNotOptimize(Orv::inlineMarkdown(text).runs.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(runs.size()));
}
BENCHMARK(BM_OrvInlineBacktickRuns)->Unit(benchmark::kMillisecond);

void BM_Md4cBacktickRuns(benchmark::State& state) {
    runMd4c(state, backtickRuns());
}
BENCHMARK(BM_Md4cBacktickRuns)->Unit(benchmark::kMillisecond);

// The whole transcript into one document: blocks, inline runs, fonts and
// character formats, as a selectable markdown view fills its own document.
void BM_AttributedMarkdown(benchmark::State& state) {
    const QString& text = transcriptText();
    const Orv::MarkdownColors colors{QColor(0x80, 0x80, 0x80), QColor(0x0a, 0x64, 0xd2)};
    // One document serves all iterations, so from the second on each call starts with a document
    // that was filled before.
    QTextDocument document;
    for (auto _ : state) {
        Orv::attributedMarkdown(text, document, colors);
        benchmark::DoNotOptimize(document.characterCount());
    }
    setThroughput(state);
}
BENCHMARK(BM_AttributedMarkdown)->Unit(benchmark::kMillisecond);

} // namespace

// Fonts need a GUI application; the offscreen platform needs no display.
int main(int argc, char** argv) {
    // This has to come before the application is constructed, since that is when Qt picks its
    // platform. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv here, and benchmark::Initialize() then takes
    // out its flags, so what is left below was known to neither.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
