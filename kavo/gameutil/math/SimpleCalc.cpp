/*
 * Holds one calculation of two integers, works out its result, finds the columns that carry or
 * borrow, and converts it to and from text. Create() applies the rule for exact divisions, whereas
 * the constructor stores whatever it is given. FromString() first scans the characters for a
 * single operator and an equals sign, then splits the text, reads the numbers, builds the
 * calculation through Create() and finally compares the typed result with getResult().
 */
#include "kavo/gameutil/math/SimpleCalc.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/Console.h"

namespace KavoUtils::MathUtil {

namespace {
// Gives the decimal digits, most significant first: 305 becomes 3, 0, 5. Zero gives an empty list,
// which HasTrecere() fills up with zeros.
std::vector<int> digitsOf(int term) {
    std::vector<int> digits;
    for (long long v = term; v > 0; v /= 10) digits.insert(digits.begin(), static_cast<int>(v % 10));
    return digits;
}

std::optional<int> readTerm(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole piece has to be a number that fits an int, so 99999999999 is refused for its size.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Returns at least one piece; a separator at the very end adds an empty last piece. The pieces are
// views into the given text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}
}  // namespace

const char* operationSign(MathOperation operation) {
    switch (operation) {
        case MathOperation::ADDITION:
            return "+";
        case MathOperation::SUBTRACTION:
            return "-";
        case MathOperation::MULTIPLICATION:
            return "*";
        case MathOperation::DIVISION:
            return "/";
    }
    return "?";
}

SimpleCalc::SimpleCalc(int first, int second, MathOperation op)
    : operation(op), firstTerm(first), secondTerm(second) {}

bool SimpleCalc::Create(int first, int second, MathOperation op, std::optional<SimpleCalc>& calc) {
    calc.reset();
    if (op == MathOperation::DIVISION) {
        // The remainder is taken in 64 bits because the smallest int % -1 overflows as int. 12 / 4
        // passes, 7 / 2 is refused.
        if (second == 0 ? first != 0 : static_cast<long long>(first) % second != 0) return false;
    }
    calc.emplace(first, second, op);
    return true;
}

int SimpleCalc::getResult() const {
    // 64 bits hold every sum, difference and product of two ints, so nothing overflows before the
    // final cast keeps the low 32 bits: 2147483647 + 1 comes out as -2147483648.
    const long long a = firstTerm, b = secondTerm;
    long long r = 0;
    switch (operation) {
        case MathOperation::ADDITION:
            r = a + b;
            break;
        case MathOperation::SUBTRACTION:
            r = a - b;
            break;
        case MathOperation::MULTIPLICATION:
            r = a * b;
            break;
        case MathOperation::DIVISION:
            r = b == 0 ? 0 : a / b;
            break;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(r)));
}

std::string SimpleCalc::ToString(bool reverse) const {
    const int left = reverse ? secondTerm : firstTerm;
    const int right = reverse ? firstTerm : secondTerm;
    return std::to_string(left) + operationSign(operation) + std::to_string(right) + "=" +
           std::to_string(getResult());
}

bool SimpleCalc::HasTrecere(std::vector<bool>& foundSpots) const {
    foundSpots.clear();
    if (operation == MathOperation::MULTIPLICATION || operation == MathOperation::DIVISION) {
        engine::Console::warning("trecere check not supported for division and multiplication.");
        return true;
    }
    std::vector<int> first = digitsOf(firstTerm), second = digitsOf(secondTerm);
    const std::size_t n = std::max(first.size(), second.size());
    // Leading zeros line the columns up from the right: 95 and 7 become 9 5 and 0 7.
    first.insert(first.begin(), n - first.size(), 0);
    second.insert(second.begin(), n - second.size(), 0);
    foundSpots.assign(n, false);
    bool flag = false, any = false;
    // Runs from the units column leftwards, as each column needs the flag of the one to its right.
    // 95 + 7: 5 + 7 = 12 carries, then 9 + 1 + 0 = 10 carries, giving true, true. 52 - 17: 2 - 7
    // borrows, then 5 - 1 - 1 = 3 does not, giving false, true.
    for (std::size_t i = n; i-- > 0;) {
        const int carry = flag ? 1 : 0;
        flag = operation == MathOperation::ADDITION ? first[i] + carry + second[i] > 9
                                                    : first[i] - carry - second[i] < 0;
        foundSpots[i] = flag;
        any = any || flag;
    }
    return any;
}

SimpleCalc::ParseResult SimpleCalc::FromString(std::string_view input, std::optional<SimpleCalc>& calc) {
    calc.reset();
    std::string text(input);
    // Alternative signs are unified first, so that the split further down can search for the one
    // character kept in sign.
    for (char& ch : text) {
        if (ch == ':') ch = '/';
        if (ch == 'x') ch = '*';
    }
    std::optional<MathOperation> operation;
    char sign = 0;
    bool hasEqual = false;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') continue;
        if (ch == '=') {
            hasEqual = true;
            continue;
        }
        MathOperation op;
        switch (ch) {
            case '+':
                op = MathOperation::ADDITION;
                break;
            case '-':
                op = MathOperation::SUBTRACTION;
                break;
            case '*':
                op = MathOperation::MULTIPLICATION;
                break;
            case '/':
                op = MathOperation::DIVISION;
                break;
            default:
                return ParseResult::INVALID_CHAR;
        }
        // This also rules out negative numbers, since their minus counts as an operator: 3-5=-2
        // ends here.
        if (operation) return ParseResult::TO_MANY_OPERATIONS;
        operation = op;
        sign = ch;
    }
    if (!operation) return ParseResult::NO_OPERATION;
    if (!hasEqual) return ParseResult::NO_EQUAL;

    // hasEqual guarantees a second side. The operator may still stand to the right of the equals
    // sign: 7=3+4 leaves a single term on the left and ends as EMPTY_TERM.
    const std::vector<std::string_view> sides = split(text, '=');
    const std::vector<std::string_view> terms = split(sides[0], sign);
    const std::string_view firstText = terms[0];
    const std::string_view secondText = terms.size() > 1 ? terms[1] : std::string_view{};
    const std::string_view resultText = sides[1];
    if (firstText.empty() || secondText.empty() || resultText.empty()) return ParseResult::EMPTY_TERM;
    const auto first = readTerm(firstText), second = readTerm(secondText), typed = readTerm(resultText);
    if (!first || !second || !typed) return ParseResult::INVALID_TERM;

    std::optional<SimpleCalc> created;
    if (!Create(*first, *second, *operation, created)) return ParseResult::CALC_CREATE_FAILD;
    if (created->getResult() != *typed) return ParseResult::WRONG_RESULT;
    calc = created;
    return ParseResult::SUCCES;
}

}  // namespace KavoUtils::MathUtil
