// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/ArithmeticScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Orv {

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isScriptCharacter(char c) {
    return isDigit(c) || std::string_view("+-*/%(). ").find(c) != std::string_view::npos;
}

// What an expression can evaluate to here: a number, or a string. A regular
// expression literal counts as the string of its source, which is what every
// operator available turns it into; and every string met here holds a "/", so
// none reads as a number.
struct Value {
    double number = 0;
    bool isString = false;
};

double toNumber(Value value) {
    return value.isString ? notANumber : value.number;
}

// `base ** exponent` as ECMAScript defines it, which differs from C's pow for
// a NaN exponent and for a base of ±1 with an infinite exponent.
double power(double base, double exponent) {
    if (std::isnan(exponent))
        return notANumber;
    if (exponent == 0)
        return 1;
    if (std::fabs(base) == 1 && std::isinf(exponent))
        return notANumber;
    return std::pow(base, exponent);
}

// The value of a decimal literal such as "0800.5", "3." or ".5", rounded to
// the nearest double.
double decimalValue(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero.
        const std::string_view integerPart = text.substr(0, text.find('.'));
        return integerPart.find_first_not_of('0') != std::string_view::npos ? infinity : 0;
    }
    return value;
}

// The value of a legacy octal literal's digits (after its leading "0"),
// rounded to the nearest double however many digits there are.
double octalValue(std::string_view digits) {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.size() <= 21) { // at most 63 bits: exact in a signed 64-bit integer
        std::int64_t value = 0;
        for (const char digit : digits)
            value = value * 8 + (digit - '0');
        return double(value);
    }
    // Rewritten as hexadecimal digits, which from_chars rounds correctly.
    std::string hex;
    unsigned bits = 0;
    int bitCount = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        bits |= unsigned(*digit - '0') << bitCount;
        bitCount += 3;
        while (bitCount >= 4) {
            hex.push_back("0123456789abcdef"[bits & 15]);
            bits >>= 4;
            bitCount -= 4;
        }
    }
    if (bitCount > 0)
        hex.push_back("0123456789abcdef"[bits]);
    std::reverse(hex.begin(), hex.end());
    double value = 0;
    const auto [end, error] =
        std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
    return error == std::errc::result_out_of_range ? infinity : value;
}

// Whether `pattern` is a valid regular expression body in the engine's
// web-compatible (non-Unicode) grammar, for the characters a script here can
// hold: groups must balance, and "*" or "+" needs something before it to
// repeat (a quantifier repeats no quantifier).
bool isValidPattern(std::string_view pattern) {
    int openGroups = 0;
    bool canRepeat = false;
    for (const char c : pattern) {
        switch (c) {
        case '(':
            ++openGroups;
            canRepeat = false;
            break;
        case ')':
            if (openGroups == 0)
                return false;
            --openGroups;
            canRepeat = true;
            break;
        case '*':
        case '+':
            if (!canRepeat)
                return false;
            canRepeat = false;
            break;
        default:
            canRepeat = true;
        }
    }
    return openGroups == 0;
}

enum class TokenKind {
    End,
    Number,
    RegularExpression,
    Plus,
    Minus,
    Star,
    StarStar,
    Slash,
    Percent,
    LeftParenthesis,
    RightParenthesis,
    // Anything else: "++", "--", a stray "." or "...", an unterminated
    // comment or pattern. None of them can be part of a valid script here.
    Invalid,
};

// One script, read in a single pass. The tokenizer is driven by the parser,
// because a "/" starts a regular expression where an operand is expected and
// is the division operator after one.
class ScriptParser {
public:
    explicit ScriptParser(std::string_view script)
        : m_script(script) {}

    std::optional<double> run() {
        if (!std::all_of(m_script.begin(), m_script.end(), isScriptCharacter))
            return std::nullopt;
        advance(true);
        if (m_token == TokenKind::End)
            return std::nullopt; // only comments and blanks: no completion value
        Value value;
        if (!parseAdditive(value) || m_token != TokenKind::End || value.isString)
            return std::nullopt;
        return value.number;
    }

private:
    // Additive: Multiplicative (("+" | "-") Multiplicative)*
    bool parseAdditive(Value& value) {
        if (!parseMultiplicative(value))
            return false;
        while (m_token == TokenKind::Plus || m_token == TokenKind::Minus) {
            const bool add = m_token == TokenKind::Plus;
            advance(true);
            Value right;
            if (!parseMultiplicative(right))
                return false;
            if (add && (value.isString || right.isString))
                value = Value{0, true};
            else if (add)
                value = Value{value.number + right.number};
            else
                value = Value{toNumber(value) - toNumber(right)};
        }
        return true;
    }

    // Multiplicative: Exponentiation (("*" | "/" | "%") Exponentiation)*
    bool parseMultiplicative(Value& value) {
        if (!parseExponentiation(value))
            return false;
        while (m_token == TokenKind::Star || m_token == TokenKind::Slash ||
               m_token == TokenKind::Percent) {
            const TokenKind op = m_token;
            advance(true);
            Value right;
            if (!parseExponentiation(right))
                return false;
            const double a = toNumber(value);
            const double b = toNumber(right);
            value = Value{op == TokenKind::Star    ? a * b
                          : op == TokenKind::Slash ? a / b
                                                   : std::fmod(a, b)};
        }
        return true;
    }

    // Exponentiation: Unary | Primary ("**" Exponentiation)?
    // where Unary is an operand with at least one sign before it. A signed
    // operand may end the chain (2**-1) but never stand left of "**" (-2**2).
    // The chain is read in a loop and folded from the right, so a long one
    // takes no stack.
    bool parseExponentiation(Value& value) {
        const std::size_t base = m_chain.size();
        for (;;) {
            Value operand;
            if (m_token == TokenKind::Plus || m_token == TokenKind::Minus) {
                if (!parseUnary(operand) || m_token == TokenKind::StarStar)
                    return false;
                m_chain.push_back(operand);
                break;
            }
            if (!parsePrimary(operand))
                return false;
            m_chain.push_back(operand);
            if (m_token != TokenKind::StarStar)
                break;
            advance(true);
        }
        value = m_chain.back();
        for (std::size_t index = m_chain.size() - 1; index-- > base;)
            value = Value{power(toNumber(m_chain[index]), toNumber(value))};
        m_chain.resize(base);
        return true;
    }

    // Unary: ("+" | "-")+ Primary. Any number of signs, read in a loop.
    bool parseUnary(Value& value) {
        bool negate = false;
        while (m_token == TokenKind::Plus || m_token == TokenKind::Minus) {
            negate = negate != (m_token == TokenKind::Minus);
            advance(true);
        }
        Value operand;
        if (!parsePrimary(operand))
            return false;
        const double number = toNumber(operand);
        value = Value{negate ? -number : number};
        return true;
    }

    // Primary: Number | RegularExpression | "(" Additive ")".
    // What may follow an operand is only an operator, ")" or the end, so a
    // call such as (1)(2), which would throw, is left for the caller to fail
    // on, as are "++" and "--" after an operand.
    bool parsePrimary(Value& value) {
        switch (m_token) {
        case TokenKind::Number:
            value = Value{m_number};
            advance(false);
            return true;
        case TokenKind::RegularExpression:
            value = Value{0, true};
            advance(false);
            return true;
        case TokenKind::LeftParenthesis:
            if (++m_depth > maxArithmeticNesting)
                return false;
            advance(true);
            if (!parseAdditive(value) || m_token != TokenKind::RightParenthesis)
                return false;
            --m_depth;
            advance(false);
            return true;
        default:
            return false;
        }
    }

    char at(std::size_t index) const { return index < m_script.size() ? m_script[index] : '\0'; }

    // Skips blanks and comments; false on a comment that never closes.
    bool skipBlanksAndComments() {
        for (;;) {
            if (at(m_position) == ' ') {
                ++m_position;
            } else if (at(m_position) == '/' && at(m_position + 1) == '/') {
                m_position = m_script.size(); // a script here has no line breaks
            } else if (at(m_position) == '/' && at(m_position + 1) == '*') {
                const std::size_t close = m_script.find("*/", m_position + 2);
                if (close == std::string_view::npos)
                    return false;
                m_position = close + 2;
            } else {
                return true;
            }
        }
    }

    // Reads the next token. `operandExpected` says whether the grammar
    // expects an operand here, where "/" starts a regular expression.
    void advance(bool operandExpected) {
        if (!skipBlanksAndComments()) {
            m_token = TokenKind::Invalid;
            return;
        }
        if (m_position == m_script.size()) {
            m_token = TokenKind::End;
            return;
        }
        const char c = m_script[m_position];
        const char next = at(m_position + 1);
        if (isDigit(c) || (c == '.' && isDigit(next))) {
            readNumber();
            return;
        }
        if (c == '/' && operandExpected) {
            readRegularExpression();
            return;
        }
        // Maximal munch: "++" and "--" are tokens of their own.
        const auto punctuator = [this](TokenKind kind, std::size_t length) {
            m_token = kind;
            m_position += length;
        };
        switch (c) {
        case '+':
            return next == '+' ? punctuator(TokenKind::Invalid, 2) : punctuator(TokenKind::Plus, 1);
        case '-':
            return next == '-' ? punctuator(TokenKind::Invalid, 2)
                               : punctuator(TokenKind::Minus, 1);
        case '*':
            return next == '*' ? punctuator(TokenKind::StarStar, 2)
                               : punctuator(TokenKind::Star, 1);
        case '/':
            return punctuator(TokenKind::Slash, 1);
        case '%':
            return punctuator(TokenKind::Percent, 1);
        case '(':
            return punctuator(TokenKind::LeftParenthesis, 1);
        case ')':
            return punctuator(TokenKind::RightParenthesis, 1);
        default: // "." without a digit: member access or spread, never valid here
            return punctuator(TokenKind::Invalid, 1);
        }
    }

    // A numeric literal. A leading "0" followed by digits makes a legacy
    // octal literal when every digit is below 8 ("010" is 8; it takes no
    // fraction, so "01.5" is two literals in a row); with an 8 or a 9 among
    // them it is decimal again ("09" is 9, "08.5" is 8.5).
    void readNumber() {
        const std::size_t start = m_position;
        const auto skipDigits = [this] {
            while (isDigit(at(m_position)))
                ++m_position;
        };
        if (at(start) == '0' && isDigit(at(start + 1))) {
            skipDigits();
            const std::string_view digits = m_script.substr(start + 1, m_position - start - 1);
            if (digits.find_first_of("89") == std::string_view::npos) {
                m_token = TokenKind::Number;
                m_number = octalValue(digits);
                return;
            }
        } else {
            skipDigits();
        }
        if (at(m_position) == '.') {
            ++m_position;
            skipDigits();
        }
        m_token = TokenKind::Number;
        m_number = decimalValue(m_script.substr(start, m_position - start));
    }

    // A regular expression literal: "/", a body up to the next "/", and no
    // flags (a digit right after it would be one, and no digit is a flag).
    void readRegularExpression() {
        const std::size_t close = m_script.find('/', m_position + 1);
        if (close == std::string_view::npos || isDigit(at(close + 1)) ||
            !isValidPattern(m_script.substr(m_position + 1, close - m_position - 1))) {
            m_token = TokenKind::Invalid;
            return;
        }
        m_token = TokenKind::RegularExpression;
        m_position = close + 1;
    }

    std::string_view m_script;
    std::size_t m_position = 0;
    TokenKind m_token = TokenKind::End;
    double m_number = 0;        // the value of the current Number token
    int m_depth = 0;            // open parentheses
    std::vector<Value> m_chain; // operands of the "**" chains being read
};

} // namespace

std::optional<double> evaluateArithmeticScript(std::string_view script) {
    return ScriptParser(script).run();
}

} // namespace Orv
