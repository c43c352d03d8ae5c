// SPDX-License-Identifier: GPL-3.0-or-later
// Contact search over a generated vdir of 5,000 vCard 3.0 cards in 20
// collections, one card per file, as vdirsyncer writes them.
//
// - ReadFiles: reading every file's bytes, the floor for a cold scan;
// - ColdScan: a fresh store lists, reads and parses every file for one search;
// - WarmKeystroke: searches as a name is typed ("j", "jo" … "jordan w"), each
//   keystroke on the warm store as the launcher asks it, reported with its
//   95th percentile.

#include "../FixedSeedRandom.h"
#include "PersonalInfo/Contacts/ContactsService.h"
#include "Platform/linux/VcardContactStore.h"
#include "ReadVdirFiles.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QStringList givenNames{u"Jordan"_s, u"José"_s, u"Ada"_s, u"Grace"_s, u"Alan"_s,
                             u"Maria"_s,  u"Jörg"_s, u"Li"_s,  u"Sam"_s,   u"Noor"_s};
const QStringList familyNames{u"Walker"_s,  u"Núñez"_s,  u"Lovelace"_s, u"Hopper"_s, u"Turing"_s,
                              u"Schmidt"_s, u"Müller"_s, u"Wang"_s,     u"Okafor"_s, u"Haddad"_s};

struct Vdir {
    QTemporaryDir root;

    Vdir() {
        Orv::Bench::FixedSeedRandom random;
        for (int n = 0; n < 5000; ++n) {
            const QString given = givenNames[random.below(10)];
            const QString family = familyNames[random.below(10)] + QString::number(n % 37);
            const QByteArray card =
                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:card-" + QByteArray::number(n) +
                "\r\nN:" + family.toUtf8() + ";" + given.toUtf8() + ";;;\r\nFN:" + given.toUtf8() +
                " " + family.toUtf8() + "\r\nORG:Company " + QByteArray::number(n % 50) +
                ";Team\r\nitem1.EMAIL;TYPE=INTERNET:person" + QByteArray::number(n) +
                "@example.org\r\nTEL;TYPE=CELL:+1 (555) " + QByteArray::number(1000 + n) +
                "\r\nNOTE:Met at the conference\\, 2024\r\n"
                "END:VCARD\r\n";
            const QString folder = root.path() + u"/book-"_s + QString::number(n % 20);
            QDir().mkpath(folder);
            QFile file(folder + u"/card-"_s + QString::number(n) + u".vcf"_s);
            file.open(QIODevice::WriteOnly);
            file.write(card);
        }
    }
};

Vdir* vdir = nullptr;

void BM_ReadFiles(benchmark::State& state) {
    Orv::Bench::readEveryVdirFile(state, vdir->root.path());
}

void BM_ColdScan(benchmark::State& state) {
    qsizetype found = 0;
    for (auto _ : state) {
        Orv::VcardContactStore store(vdir->root.path());
        Orv::ContactsService service(store);
        found = QCoro::waitFor(service.search(u"jordan"_s, 8)).size();
    }
    state.counters["found"] = double(found);
}

void BM_WarmKeystroke(benchmark::State& state) {
    Orv::VcardContactStore store(vdir->root.path());
    Orv::ContactsService service(store);
    QCoro::waitFor(service.search(u"x"_s, 8));
    const QString typed = u"jordan w"_s;
    std::vector<double> times;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            QElapsedTimer timer;
            timer.start();
            benchmark::DoNotOptimize(QCoro::waitFor(service.search(typed.left(length), 8)));
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
}

} // namespace

BENCHMARK(BM_ReadFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarmKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Vdir generated;
    vdir = &generated;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vdir = nullptr;
    return 0;
}
