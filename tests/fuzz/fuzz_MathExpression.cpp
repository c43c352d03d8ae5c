// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target over the calculator's evaluator and formatting. Besides the
// sanitizers' findings it traps when a value breaks what the grammar or the
// display promise.

#include "Require.h"
#include "Utilities/Calculator/ArithmeticScript.h"
#include "Utilities/Calculator/MathExpression.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using Orv::Fuzz::require;

namespace {

bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// A script means what it meant in parentheses (unless a line comment would
// swallow the closing one, or the extra level passes the nesting limit).
void checkParenthesised(std::string_view script, std::optional<double> value) {
    if (!value || script.find("//") != std::string_view::npos)
        return;
    const std::optional<double> wrapped =
        Orv::evaluateArithmeticScript(std::string("(") + std::string(script) + ")");
    require(!wrapped || sameNumber(*wrapped, *value));
    // Only a script nested to the limit may fail once wrapped.
    require(wrapped || std::count(script.begin(), script.end(), '(') >= Orv::maxArithmeticNesting);
}

// The en_US display reads back as the value, to the ten fraction digits kept.
void checkDisplay(const Orv::MathEvaluation& evaluation) {
    require(std::isfinite(evaluation.value));
    require(evaluation.display == Orv::formatMathResult(evaluation.value));
    std::string plain;
    for (const QChar c : evaluation.display) {
        if (c != u',')
            plain += char(c.unicode());
    }
    require(!plain.empty() && plain != "-0");
    double shown = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), shown);
    require(error == std::errc() && end == plain.data() + plain.size());
    const double magnitude = std::fabs(evaluation.value);
    require(std::fabs(shown - evaluation.value) <= 0.5e-10 + magnitude * 1e-15);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes as a script, as they are.
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    checkParenthesised(script, Orv::evaluateArithmeticScript(script));

    // The bytes as a query: UTF-8, or raw UTF-16 after an odd first byte.
    QString text;
    if (size > 0 && (data[0] & 1) != 0) {
        text.resize(qsizetype((size - 1) / 2));
        std::memcpy(text.data(), data + 1, std::size_t(text.size()) * sizeof(QChar));
    } else {
        text = QString::fromUtf8(script.data(), qsizetype(size));
    }
    if (const std::optional<Orv::MathEvaluation> evaluation = Orv::evaluateMathExpression(text))
        checkDisplay(*evaluation);
    return 0;
}
