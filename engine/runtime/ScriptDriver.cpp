/*
 * Plays a text script of input and checks against a running application and turns the outcome into
 * its exit code. Parsing comes first: each line becomes a ScriptCommand with its line number, and
 * a bad verb, argument count or argument kind is refused before anything runs. The constructor
 * then hooks a State into the frame loop, whose step() takes commands in order and stops for the
 * frame when one has to wait or has queued input. Console messages gather in the State's log from
 * construction on, for expect-log to search. The Runtime must outlive the driver, which keeps only
 * a pointer to it.
 */
#include "engine/runtime/ScriptDriver.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <sstream>

#include "engine/core/Console.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderComponent.h"
#include "engine/runtime/Frames.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UI.h"

namespace engine {

namespace {
struct Spec {
    int minArgs, maxArgs;
};

// Verbs run() handles itself, with their least and greatest argument counts. Parsing looks here
// before the extensions, so an extension registered under one of these names is not reached.
std::map<std::string, Spec>& builtins() {
    static std::map<std::string, Spec> s = {
        {"wait", {1, 1}},          {"frames", {1, 1}},       {"click", {1, 2}},      {"down", {1, 2}},
        {"up", {1, 2}},            {"drag", {4, 5}},         {"key", {1, 1}},        {"expect-scene", {1, 2}},
        {"expect-log", {1, 2}},    {"expect-object", {1, 2}}, {"screenshot", {1, 1}}, {"quit", {0, 0}},
    };
    return s;
}

struct ExtensionEntry {
    Spec spec;
    ScriptDriver::Extension run;
};
// A function-local static is built on first use, so addCommand() can be called even while other
// globals are still being initialised.
std::map<std::string, ExtensionEntry>& extensions() {
    static std::map<std::string, ExtensionEntry> e;
    return e;
}

bool toFloat(const std::string& s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    // The whole string must be consumed: "1.5" passes, while "1.5s" stops at the "s" and an empty
    // string yields an error code.
    return ec == std::errc() && p == end;
}

bool isNumber(const std::string& s) {
    float f;
    return toFloat(s, f);
}

/// Splits on blanks; a double-quoted word may hold blanks. expect-log keeps the rest of the line
/// (minus a trailing timeout) as one regular expression.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    // `any` records that a word has begun even if it has no characters, so a pair of quotes with
    // nothing between them still yields an empty word, and runs of blanks yield none.
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (c == ' ' || c == '\t')) {
            if (any) out.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
        any = true;
    }
    if (any) out.push_back(cur);
    return out;
}

// Searches depth first, parent before children, in the active scene and then the persistent one.
// Inactive objects are found too, which expect-object needs to test for "inactive"; a destroyed
// object hides its whole subtree. With duplicate names the first match decides.
Object* findAny(std::string_view name) {
    struct Search {
        static Object* run(Object& o, std::string_view n) {
            if (o.isDestroyed()) return nullptr;
            if (o.name() == n) return &o;
            for (const auto& c : o.children())
                if (Object* f = run(*c, n)) return f;
            return nullptr;
        }
    };
    for (Scene* s : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        for (const auto& root : s->roots())
            if (Object* f = Search::run(*root, name)) return f;
    return nullptr;
}
}  // namespace

// Must be called before a script using the verb is parsed, since parsing refuses unknown verbs.
// Registering a verb again replaces its earlier entry.
void ScriptDriver::addCommand(std::string verb, int minArgs, int maxArgs, Extension run) {
    extensions()[std::move(verb)] = {{minArgs, maxArgs}, std::move(run)};
}

bool ScriptDriver::parse(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseText(path, text.str(), out, error);
}

// Stops at the first bad line, leaving in `out` the commands parsed before it. `error` is written
// only on failure, as name:line: reason: text.
bool ScriptDriver::parseText(const std::string& name, const std::string& text, std::vector<ScriptCommand>& out,
                             std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    out.clear();
    while (std::getline(lines, line)) {
        ++number;
        // getline splits at the newline only, so a file with Windows line endings would otherwise
        // leave a carriage return on the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = name + ":" + std::to_string(number) + ": " + why + ": " + line.substr(first);
            return false;
        };
        std::vector<std::string> w = words(line);
        // w[0] exists because the line has a non-blank character, and even a lone quote makes
        // words() return a word.
        ScriptCommand cmd{number, w[0], {w.begin() + 1, w.end()}};
        Spec spec{};
        if (auto b = builtins().find(cmd.verb); b != builtins().end())
            spec = b->second;
        else if (auto e = extensions().find(cmd.verb); e != extensions().end())
            spec = e->second.spec;
        else
            return fail("unknown command '" + cmd.verb + "'");
        // Example: expect-log Level 3 loaded 8 becomes the expression "Level 3 loaded" and the
        // timeout 8. Joining puts one blank between words, so an expression with wider gaps, or
        // one that ends in a number, needs quotes. Exactly two arguments are left as they are, the
        // second being the timeout.
        if (cmd.verb == "expect-log" && cmd.args.size() > 2) {
            // An unquoted expression with blanks: all but a trailing number is the expression.
            std::string timeout;
            if (isNumber(cmd.args.back())) {
                timeout = cmd.args.back();
                cmd.args.pop_back();
            }
            std::string joined;
            for (const auto& a : cmd.args) joined += (joined.empty() ? "" : " ") + a;
            cmd.args = {joined};
            if (!timeout.empty()) cmd.args.push_back(timeout);
        }
        const int n = static_cast<int>(cmd.args.size());
        // The count is checked before the kinds because the checks below index cmd.args without
        // testing its size.
        if (n < spec.minArgs || n > spec.maxArgs) return fail("wrong number of arguments");
        // Check the argument kinds now, so a typo fails before the application starts.
        const std::string& v = cmd.verb;
        if ((v == "wait" || v == "frames") && !isNumber(cmd.args[0])) return fail("expected a number");
        // Two arguments are a world position; a single one is an object's name, looked up only
        // when the command runs.
        if ((v == "click" || v == "down" || v == "up") && n == 2 && (!isNumber(cmd.args[0]) || !isNumber(cmd.args[1])))
            return fail("expected X Y in world units");
        if (v == "drag")
            for (const auto& a : cmd.args)
                if (!isNumber(a)) return fail("expected X1 Y1 X2 Y2 [SECONDS]");
        if ((v == "expect-scene" || v == "expect-log") && n == 2 && !isNumber(cmd.args[1]))
            return fail("expected a timeout in seconds");
        if (v == "expect-object" && n == 2 && cmd.args[1] != "active" && cmd.args[1] != "inactive")
            return fail("expected 'active' or 'inactive'");
        if (v == "key" && Input::keyFromName(cmd.args[0]) == Key::Unknown) return fail("unknown key");
        if (v == "expect-log") {
            try {
                // Compiled only to see whether it throws; run() compiles the expression again when
                // it searches the log.
                std::regex check(cmd.args[0]);
            } catch (const std::regex_error&) {
                return fail("bad regular expression");
            }
        }
        out.push_back(std::move(cmd));
    }
    return true;
}

// Lives on the heap behind state_, so its address stays fixed for the two callbacks that hold a
// raw pointer to it.
struct ScriptDriver::State {
    Runtime* runtime;
    std::string name;
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;
    int hook = 0;
    EventId consoleId = 0;
    // Guards `log`, which the console handler appends to and logMatches() reads.
    std::mutex logLock;
    std::vector<std::string> log;
    bool finished = false, failed = false;
    std::string failure;

    // The command in progress, when it spans frames.
    bool busy = false;
    // Deadline in unscaled time, so changing the game's time scale does not stretch a wait or a
    // timeout.
    double until = 0;
    long framesLeft = 0;
    std::vector<std::function<void()>> later;  // one injected step per frame

    // Without a main camera, one world unit is 100 pixels around the centre of the display: on
    // 1280 x 720, (1, -2) becomes (740, 160).
    Vec2 toPixels(Vec2 world) const {
        if (Camera* cam = Camera::main()) return cam->worldToScreen(world);
        return {Display::width() / 2.f + world.x * 100, Display::height() / 2.f + world.y * 100};
    }

    // Finds the pixel to point at. For a name, a canvas position wins, then the centre of the
    // rendered bounds, then the transform's position. On failure `pixels` is left unset and
    // `error` says why.
    bool resolve(const std::vector<std::string>& args, Vec2& pixels, std::string& error) {
        if (args.size() == 2) {
            float x = 0, y = 0;
            toFloat(args[0], x);
            toFloat(args[1], y);
            pixels = toPixels({x, y});
            return true;
        }
        Object* o = Object::find(args[0]);
        if (!o) {
            error = "no active object named '" + args[0] + "'";
            return false;
        }
        if (UI::screenPointOf(*o, pixels)) return true;  // a button, slider or field on a canvas
        Vec2 centre = o->transform().position().xy();
        if (auto* r = o->getComponent<RenderComponent>()) centre = r->bounds().center();
        pixels = toPixels(centre);
        return true;
    }

    // Ends the script for good: `finished` stops step() from running further commands, and the
    // application is asked to quit with code 1.
    void fail(const ScriptCommand& c, const std::string& why) {
        failed = true;
        finished = true;
        failure = name + ":" + std::to_string(c.line) + ": " + c.verb + ": " + why;
        std::fprintf(stderr, "script failed: %s\n", failure.c_str());
        std::fflush(stderr);
        runtime->quit(1);
    }

    // The log is never emptied, so a message that arrived before expect-log began also counts as a
    // match.
    bool logMatches(const std::regex& re) {
        std::lock_guard lock(logLock);
        for (const auto& m : log)
            if (std::regex_search(m, re)) return true;
        return false;
    }

    /// Runs commands until one has to wait for later frames.
    void step() {
        if (finished) return;
        // A windowed loop sleeps when nothing moves, which would stall a script that is merely
        // waiting for time to pass.
        Frames::keepAwake();
        // The script plays against the running application: from its first scene on.
        if (SceneManager::activeSceneName().empty()) return;
        // Queued input goes first and takes the whole frame, so a press and its release land in
        // different frames and the next command starts only after the queue is empty.
        if (!later.empty()) {
            auto fn = std::move(later.front());
            later.erase(later.begin());
            fn();
            return;
        }
        while (next < commands.size() && !finished) {
            const ScriptCommand& c = commands[next];
            if (!run(c)) return;  // still waiting
            // Cleared between commands so that the next wait or expectation sets its own deadline
            // instead of inheriting this one.
            busy = false;
            ++next;
            if (!later.empty()) return;
        }
        // Reaching the end without a failure counts as success. After a quit command or a failure
        // `finished` is already set, so the exit code is not requested twice.
        if (next >= commands.size() && !finished) {
            finished = true;
            runtime->quit(0);
        }
    }

    /// True when the command is done; false when it waits for a later frame.
    bool run(const ScriptCommand& c) {
        const std::string& v = c.verb;
        const auto& a = c.args;
        const double now = Time::unscaledTime();
        auto argf = [&](std::size_t i, float def) {
            float f = def;
            if (i < a.size()) toFloat(a[i], f);
            return f;
        };
        if (v == "wait") {
            if (!busy) {
                busy = true;
                until = now + argf(0, 0);
            }
            // The small tolerance keeps rounding in the summed frame times from costing an extra
            // frame.
            return now >= until - 1e-9;
        }
        if (v == "frames") {
            if (!busy) {
                busy = true;
                framesLeft = static_cast<long>(argf(0, 0));
            }
            // With frames 2 the counter reads 2, then 1, then 0 on successive steps, so the
            // command finishes two frames after it began. A fraction is cut off: 2.9 counts as 2.
            return framesLeft-- <= 0;
        }
        if (v == "click" || v == "down" || v == "up") {
            Vec2 p;
            std::string error;
            if (!resolve(a, p, error)) {
                fail(c, error);
                return false;
            }
            Input::injectMousePosition(p);
            if (v == "down" || v == "click") Input::injectMouseButton(0, true);
            if (v == "up") Input::injectMouseButton(0, false);
            // The release waits for the next frame, so the button is seen held for one frame.
            if (v == "click") later.push_back([] { Input::injectMouseButton(0, false); });
            return true;
        }
        if (v == "drag") {
            const Vec2 from = toPixels({argf(0, 0), argf(1, 0)}), to = toPixels({argf(2, 0), argf(3, 0)});
            // The duration is counted in frames at 60 per second: the default 0.5 gives 30 moves,
            // with the release one frame after the last. At least two moves are made, however
            // short the time.
            const int steps = std::max(2, static_cast<int>(argf(4, 0.5f) * 60));
            Input::injectMousePosition(from);
            Input::injectMouseButton(0, true);
            for (int i = 1; i <= steps; ++i) {
                // At i == steps the fraction is 1, so the last move lands on the end point. Both
                // ends were turned into pixels at the start, so a camera moving meanwhile does not
                // shift the path.
                const Vec2 p = from + (to - from) * (static_cast<float>(i) / steps);
                later.push_back([p] { Input::injectMousePosition(p); });
            }
            later.push_back([] { Input::injectMouseButton(0, false); });
            return true;
        }
        if (v == "key") {
            const Key k = Input::keyFromName(a[0]);
            Input::injectKey(k, true);
            later.push_back([k] { Input::injectKey(k, false); });
            return true;
        }
        if (v == "expect-scene" || v == "expect-log") {
            if (!busy) {
                busy = true;
                until = now + argf(1, v == "expect-scene" ? 10.f : 5.f);
            }
            // Tested before the deadline, so a match in the very frame the time runs out still
            // passes, and a timeout of 0 allows one try.
            const bool ok = v == "expect-scene" ? SceneManager::activeSceneName() == a[0] : logMatches(std::regex(a[0]));
            if (ok) return true;
            if (now >= until) {
                fail(c, v == "expect-scene" ? "the active scene is '" + SceneManager::activeSceneName() + "', not '" + a[0] + "'"
                                            : "no log message matched '" + a[0] + "'");
            }
            return false;
        }
        if (v == "expect-object") {
            const bool wantActive = a.size() < 2 || a[1] == "active";
            Object* o = findAny(a[0]);
            if (!o)
                fail(c, "no object named '" + a[0] + "'");
            else if (o->activeInHierarchy() != wantActive)
                fail(c, "'" + a[0] + "' is " + (wantActive ? "inactive" : "active"));
            // fail() sets `finished`, so a failed check returns false and step() stays on this
            // command.
            return !finished;
        }
        if (v == "screenshot") {
            if (!runtime->screenshot(a[0])) fail(c, "could not write " + a[0]);
            return !finished;
        }
        if (v == "quit") {
            finished = true;
            runtime->quit(0);
            return true;
        }
        if (auto e = extensions().find(v); e != extensions().end()) {
            // An extension reports failure by returning a text and success by returning an empty
            // one. It completes within the frame, having no way to ask for another.
            const std::string error = e->second.run(a);
            if (!error.empty()) fail(c, error);
            return !finished;
        }
        fail(c, "unknown command");
        return false;
    }
};

// Only subscribes; the first command runs when the loop next reaches its BeforeUpdate phase.
ScriptDriver::ScriptDriver(Runtime& runtime, std::string name, std::vector<ScriptCommand> commands)
    : state_(std::make_unique<State>()) {
    state_->runtime = &runtime;
    state_->name = std::move(name);
    state_->commands = std::move(commands);
    State* s = state_.get();
    s->consoleId = Console::addThreadedHandler([s](const std::string& m, const std::string&, LogType) {
        std::lock_guard lock(s->logLock);
        s->log.push_back(m);
    });
    s->hook = FrameHooks::add(FramePhase::BeforeUpdate, [s] { s->step(); });
}

// Both callbacks point into the State, so they are removed here, before state_ is destroyed along
// with the members.
ScriptDriver::~ScriptDriver() {
    Console::removeThreadedHandler(state_->consoleId);
    FrameHooks::remove(state_->hook);
}

bool ScriptDriver::finished() const { return state_->finished; }
bool ScriptDriver::failed() const { return state_->failed; }
const std::string& ScriptDriver::failure() const { return state_->failure; }

}  // namespace engine
