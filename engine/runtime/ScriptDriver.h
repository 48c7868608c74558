#pragma once
// The automation driver: plays a plain-text script of one command a line against the running
// application, and fails at the first expectation that does not hold.
//
//   wait SECONDS · frames N · click OBJECT_NAME · click X Y · down/up OBJECT_NAME|X Y ·
//   drag X1 Y1 X2 Y2 [SECONDS] · key KEYNAME · expect-scene NAME [TIMEOUT] ·
//   expect-log REGEX [TIMEOUT] · expect-object NAME [active|inactive] · screenshot PATH · quit
//
// Coordinates are world units; blank lines and lines starting with '#' are ignored.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

class ScriptDriver {
public:
    /// An application command: gets its arguments; returns an error text, or "" on success.
    using Extension = std::function<std::string(const std::vector<std::string>& args)>;
    /// Registers a command the application adds ("print-setting"). Call before `parse`.
    static void addCommand(std::string verb, int minArgs, int maxArgs, Extension run);

    /// Reads and checks a whole script before anything runs. On failure returns false and sets
    /// `error` to "FILE:LINE: message".
    static bool parse(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);
    static bool parseText(const std::string& name, const std::string& text, std::vector<ScriptCommand>& out,
                          std::string& error);

    /// Drives `runtime` from its frame hook; quits it with 0 at the end of the script, or with 1
    /// (and the failing line printed to stderr) at the first failure.
    ScriptDriver(Runtime& runtime, std::string name, std::vector<ScriptCommand> commands);
    ~ScriptDriver();
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    bool finished() const;
    bool failed() const;
    const std::string& failure() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
