#pragma once
// A question-based game script: the first answer to each question decides it, and the share of
// questions answered right becomes the star score shown on the result screen.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Console.h"
#include "kavo/interface/MainGameScript.h"

namespace KavoUtils::Interface {

/// The part of the score that does not depend on the answer type.
class StarsGameScore {
public:
    /// good × 100 ÷ total in 32-bit float, rounded to nearest with halves to even; 0 for no
    /// question (62.5 gives 62, 66.67 gives 67).
    static std::int32_t percent(std::int32_t good, std::int32_t total);
    /// Stores the percentage as the last score, logs it with its stars and opens "Outro".
    /// Refuses (with an error) a count of right answers above the questions asked.
    static void finish(std::int32_t good, std::int32_t total);
};

template <class AnswerType>
class StarsMainGameScript : public MainGameScript {
public:
    /// Scene value: wrong answers stay refused from question to question.
    bool keepBadAnswers = false;

    /// A new question: its first answer has not come yet.
    void RegisterQuestion() {
        if (!keepBadAnswers || !badAnswers) badAnswers.emplace();
        answered = false;
        ++totalAskedQuestions;
    }
    /// True when the answer was counted: the question's first answer when right, or a wrong
    /// answer not given before.
    bool RegisterAnswer(const AnswerType& answer, bool isGood) {
        if (!badAnswers) {
            engine::Console::error("Call RegisterQuestion first!");
            return false;
        }
        if (!answered) {
            answered = true;
            if (isGood) {
                ++goodAnswerCount;
                return true;
            }
        } else if (isGood) {
            engine::Console::warning(
                "Did not register good answer, since one was already registered for this question!");
            return false;
        }
        if (IsUniqueBadAnswer(answer)) {
            badAnswers->push_back(answer);
            return true;
        }
        engine::Console::warning(
            "Did not register good answer, since one was already registered for this question!");
        return false;
    }
    bool IsUniqueBadAnswer(const AnswerType& answer) const {
        if (!badAnswers) {
            engine::Console::warning("Call RegisterBadAnswer or ResetBadAnswers first!");
            return false;
        }
        return std::find(badAnswers->begin(), badAnswers->end(), answer) == badAnswers->end();
    }
    /// These games end through die() and the result screen, not through an outro movie.
    void die(int) override {
        engine::Console::warning("Use die() without int param isntead!");
        die();
    }
    void die() {
        gameIsDead = true;
        StarsGameScore::finish(goodAnswerCount, totalAskedQuestions);
    }

    std::optional<std::vector<AnswerType>> badAnswers;
    std::int32_t totalAskedQuestions = 0;
    std::int32_t goodAnswerCount = 0;
    bool answered = false;
};

}  // namespace KavoUtils::Interface
