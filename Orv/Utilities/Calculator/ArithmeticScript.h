// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string_view>

namespace Orv {

/// The deepest nesting of parentheses `evaluateArithmeticScript` follows; a
/// script nested deeper has no value, as a script engine's stack limit would
/// give.
inline constexpr int maxArithmeticNesting = 1000;

/// Runs `script` as a JavaScript engine runs a script in sloppy mode and
/// answers its completion value when that value is a number (which may be
/// infinite or NaN); nullopt when the script does not parse, would throw, or
/// ends with a value that is not a number.
///
/// Only scripts made of the characters "0123456789+-*/%(). " are read; any
/// other character makes the script invalid. Within those characters the
/// ECMAScript rules hold, including the ones a hand-written calculator tends
/// to get wrong: maximal munch ("1--1" is a syntax error, "1- -1" is 2), a
/// unary operator on the left of "**" is a syntax error, legacy octal
/// literals ("010" is 8, "08.5" is 8.5, "01.5" is a syntax error), comments,
/// and regular expression literals (whose values are no numbers, yet
/// "/1/**0" is 1). Every call throws, since no value here is a function.
///
/// Pure and re-entrant; any thread. Runs in time linear in the script's
/// length.
std::optional<double> evaluateArithmeticScript(std::string_view script);

} // namespace Orv
