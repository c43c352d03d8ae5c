// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one formatted date, as a list of rows pays it for every due
// date and event time it shows: `DateStyles::mediumDateShortTime` beside ICU
// itself with one formatter kept (the floor) and with a formatter opened and
// closed for every date (what each date cost while nothing was kept). The
// time per iteration is the time per date.

#include "Core/Formatting/DateStyles.h"

#include <QDateTime>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <unicode/udat.h>

using namespace Orv;

namespace {

constexpr char16_t utc[] = u"UTC";

/// A spread of instants, so no call formats the same one twice in a row.
QDateTime dateAt(int64_t iteration) {
    return QDateTime(QDate(2026, 3, 6), QTime(9, 30), Qt::UTC).addSecs(iteration % 5000 * 3917);
}

UDate wallClock(const QDateTime& date) {
    const QDateTime local = date.toLocalTime();
    return double(QDateTime(local.date(), local.time(), Qt::UTC).toMSecsSinceEpoch());
}

UDateFormat* openMediumDateShortTime() {
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format = udat_open(UDAT_SHORT, UDAT_MEDIUM, "en_US",
                                    reinterpret_cast<const UChar*>(utc), -1, nullptr, 0, &status);
    return U_SUCCESS(status) ? format : nullptr;
}

void formatWith(UDateFormat* format, const QDateTime& date, benchmark::State& state) {
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = udat_format(format, wallClock(date), buffer, 128, nullptr, &status);
    if (U_FAILURE(status))
        state.SkipWithError("ICU could not format the date");
    benchmark::DoNotOptimize(QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length));
}

void BM_DateStyles_MediumDateShortTime(benchmark::State& state) {
    const QLocale locale(QStringLiteral("en_US"));
    int64_t iteration = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(DateStyles::mediumDateShortTime(dateAt(iteration++), locale));
}

void BM_Icu_KeptFormatter(benchmark::State& state) {
    UDateFormat* format = openMediumDateShortTime();
    if (!format) {
        state.SkipWithError("ICU has no en_US formatter");
        return;
    }
    int64_t iteration = 0;
    for (auto _ : state)
        formatWith(format, dateAt(iteration++), state);
    udat_close(format);
}

void BM_Icu_FormatterOpenedPerDate(benchmark::State& state) {
    int64_t iteration = 0;
    for (auto _ : state) {
        UDateFormat* format = openMediumDateShortTime();
        if (!format) {
            state.SkipWithError("ICU has no en_US formatter");
            return;
        }
        formatWith(format, dateAt(iteration++), state);
        udat_close(format);
    }
}

} // namespace

BENCHMARK(BM_DateStyles_MediumDateShortTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Icu_KeptFormatter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Icu_FormatterOpenedPerDate)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
