#pragma once
// A game script that remembers the wrong answers given, so each is counted once.

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Console.h"
#include "kavo/interface/MainGameScript.h"

namespace KavoUtils::Interface {

template <class AnswerType>
class GenericMainGameScript : public MainGameScript {
public:
    /// Appends `answer` and returns true unless it was already given.
    bool RegisterBadAnswer(const AnswerType& answer) {
        if (!badAnswers) badAnswers.emplace();
        if (!IsUniqueBadAnswer(answer)) return false;
        badAnswers->push_back(answer);
        return true;
    }
    /// True when `answer` was not given yet; false (with a warning) before the first
    /// RegisterBadAnswer or ResetBadAnswers.
    bool IsUniqueBadAnswer(const AnswerType& answer) const {
        if (!badAnswers) {
            engine::Console::warning("Call RegisterBadAnswer or ResetBadAnswers first!");
            return false;
        }
        return std::find(badAnswers->begin(), badAnswers->end(), answer) == badAnswers->end();
    }
    void ResetBadAnswers() { badAnswers.emplace(); }

private:
    std::optional<std::vector<AnswerType>> badAnswers;
};

}  // namespace KavoUtils::Interface
