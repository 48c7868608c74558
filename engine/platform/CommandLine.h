#pragma once
// The process's command-line arguments, for the debugging switches ("disable_ssl", ...).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CommandLine {
    static void set(std::vector<std::string> arguments);
    static const std::vector<std::string>& arguments();
    /// Whether one argument is exactly `argument`.
    static bool has(std::string_view argument);
};

}  // namespace engine
