#pragma once
// One calculation of two integer terms, with its result, text form, a reader for typed text and
// the test for trecere (the carry of a column addition or the borrow of a column subtraction).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KavoUtils::MathUtil {

enum class MathOperation { ADDITION = 0, SUBTRACTION = 1, MULTIPLICATION = 2, DIVISION = 3 };

/// "+", "-", "*" or "/".
const char* operationSign(MathOperation operation);

class SimpleCalc {
public:
    /// How reading a typed calculation ended.
    enum class ParseResult {
        SUCCES = 0,
        INVALID_CHAR = 1,
        TO_MANY_OPERATIONS = 2,
        NO_OPERATION = 3,
        NO_EQUAL = 4,
        EMPTY_TERM = 5,
        INVALID_TERM = 6,
        WRONG_RESULT = 7,
        CALC_CREATE_FAILD = 8
    };

    MathOperation operation = MathOperation::ADDITION;

    SimpleCalc(int firstTerm, int secondTerm, MathOperation operation);
    /// Refuses (false, `calc` left empty) a division whose first term is not an exact multiple
    /// of the second; 0/0 is accepted, any other division by zero is not.
    static bool Create(int firstTerm, int secondTerm, MathOperation operation,
                       std::optional<SimpleCalc>& calc);

    int FirstTerm() const { return firstTerm; }
    int SecondTerm() const { return secondTerm; }
    /// Sum, difference, product or integer quotient (0 for a division by zero), wrapping as
    /// 32-bit integers do.
    int getResult() const;
    /// "3+4=7"; with `reverse` the terms swap places: "4+3=7".
    std::string ToString(bool reverse = false) const;
    /// Equal when the text forms are equal.
    bool operator==(const SimpleCalc& other) const { return ToString() == other.ToString(); }

    /// Additions and subtractions: whether any column carries (or borrows), with the flag of
    /// every column in `foundSpots`, most significant first. Multiplications and divisions: a
    /// warning, no spots, and true.
    bool HasTrecere(std::vector<bool>& foundSpots) const;

    /// Reads "3+4=7" (also "3x4=12" and "12:4=3"); `calc` holds the calculation only on SUCCES.
    static ParseResult FromString(std::string_view text, std::optional<SimpleCalc>& calc);

private:
    int firstTerm;
    int secondTerm;
};

}  // namespace KavoUtils::MathUtil
