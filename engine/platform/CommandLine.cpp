/*
 * Keeps one process-wide list of argument strings, which set replaces as a whole and the readers
 * share without a lock; until the first set it is empty.
 */
#include "engine/platform/CommandLine.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& args() {
    static std::vector<std::string> a;
    return a;
}
}  // namespace

void CommandLine::set(std::vector<std::string> arguments) { args() = std::move(arguments); }
const std::vector<std::string>& CommandLine::arguments() { return args(); }
bool CommandLine::has(std::string_view argument) {
    return std::find(args().begin(), args().end(), argument) != args().end();
}

}  // namespace engine
