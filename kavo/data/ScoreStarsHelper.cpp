/*
 * Turns the last result into a star score through a replaceable rule. Result and rule are shared
 * by the whole process, and the rule is looked up on each GetScore call, so a new one applies to
 * the existing LastScore.
 */
#include "kavo/data/ScoreStarsHelper.h"

#include "engine/core/ProcessState.h"

namespace KavoUtils::Interface {

std::int32_t StarsScoreHelper::LastScore = 0;

namespace {
std::shared_ptr<IStarsScoreGeter> g_geter;
}

int DefaultStarsScoreGeter::GetScore(int originalScore) {
    if (originalScore < 17) return 0;
    if (originalScore < 50) return 50;
    // Each test relies on the ones before it having failed: 50 passes the second and earns 75
    // here.
    if (originalScore < 83) return 75;
    return 100;
}

std::shared_ptr<IStarsScoreGeter> StarsScoreHelper::iGeter() {
    if (!g_geter) g_geter = std::make_shared<DefaultStarsScoreGeter>();
    return g_geter;
}

void StarsScoreHelper::setIGeter(std::shared_ptr<IStarsScoreGeter> geter) {
    g_geter = std::move(geter);
}

void StarsScoreHelper::ResetScoreGeter() {
    g_geter.reset();
}

// Back to what a fresh process holds (tests).
static void resetStarsScoreHelperState() {
    StarsScoreHelper::LastScore = 0;
    StarsScoreHelper::ResetScoreGeter();
}
static const engine::ProcessState::Registrar g_scoreReset{"StarsScoreHelper", &resetStarsScoreHelperState};

int StarsScoreHelper::GetScore() {
    return iGeter()->GetScore(LastScore);
}

}  // namespace KavoUtils::Interface
