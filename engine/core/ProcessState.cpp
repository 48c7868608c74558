#include "engine/core/ProcessState.h"

#include <exception>
#include <mutex>
#include <utility>

#include "engine/core/Console.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
struct Registry {
    std::mutex lock;
    std::vector<Entry> entries;
    bool resetting = false;
};
// Built at first use, so registrars of other files may run in any order during start-up.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

void ProcessState::onReset(std::string name, std::function<void()> reset) {
    if (!reset) return;
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    for (const Entry& e : r.entries)
        if (e.name == name) return;
    r.entries.push_back({std::move(name), std::move(reset)});
}

void ProcessState::resetAll() {
    Registry& r = registry();
    std::vector<Entry> entries;
    {
        std::lock_guard guard(r.lock);
        if (r.resetting) return;  // a reset asking for every reset: the outer run does them
        r.resetting = true;
        entries = r.entries;
    }
    // Run outside the lock: a reset may reach state that registers itself on first use.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        try {
            it->reset();
        } catch (const std::exception& e) {
            Console::error("ProcessState: resetting " + it->name + " failed: " + e.what());
        } catch (...) {
            Console::error("ProcessState: resetting " + it->name + " failed");
        }
    }
    std::lock_guard guard(r.lock);
    r.resetting = false;
}

std::vector<std::string> ProcessState::names() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::vector<std::string> out;
    for (const Entry& e : r.entries) out.push_back(e.name);
    return out;
}

}  // namespace engine
