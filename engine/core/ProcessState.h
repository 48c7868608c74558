#pragma once
// Process-wide state (singletons, static fields) put back as a fresh process has it.
//
// Whoever owns such state registers how to reset it, where the state lives: at its first use
// (`static const ProcessState::Registrar r{...}` inside the accessor) or, for a static field,
// beside the field's definition in its .cpp (a use of the field links that file and the
// registrar with it). Registering does nothing else. Tests call resetAll() between cases; the
// app never does.

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    /// Registers `reset` under `name`. A name already registered keeps its first reset.
    static void onReset(std::string name, std::function<void()> reset);
    /// Runs every registered reset once, the latest registered first (what was set up on top
    /// of older state goes before it). A reset that throws is logged; the others still run.
    static void resetAll();
    /// The registered names, in order of registration.
    static std::vector<std::string> names();

    /// Registers on construction: a function-local static at first use, or a file-scope object.
    struct Registrar {
        Registrar(std::string name, std::function<void()> reset) {
            onReset(std::move(name), std::move(reset));
        }
    };
};

}  // namespace engine
