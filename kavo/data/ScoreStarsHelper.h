#pragma once
// The last question-based game's result in percent, and the star score it earns.

#include <cstdint>
#include <memory>

namespace KavoUtils::Interface {

class IStarsScoreGeter {
public:
    virtual ~IStarsScoreGeter() = default;
    virtual int GetScore(int originalScore) = 0;
};

/// Below 17: 0; 17 to 49: 50; 50 to 82: 75; 83 and above: 100.
class DefaultStarsScoreGeter : public IStarsScoreGeter {
public:
    int GetScore(int originalScore) override;
};

class StarsScoreHelper {
public:
    /// The last result in percent, 0 to 100.
    static std::int32_t LastScore;
    /// The rule in use; a DefaultStarsScoreGeter is made and kept when none is set.
    static std::shared_ptr<IStarsScoreGeter> iGeter();
    static void setIGeter(std::shared_ptr<IStarsScoreGeter> geter);
    /// Back to the default rule.
    static void ResetScoreGeter();
    /// The star score of LastScore.
    static int GetScore();
};

}  // namespace KavoUtils::Interface
