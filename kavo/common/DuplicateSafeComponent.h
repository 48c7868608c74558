#pragma once
// A component of which only the first live instance works; later ones report and stay disabled.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Console.h"

namespace KavoUtils::Common {

/// Derive as `class X : public DuplicateSafeComponent<X>` and put the creation step in SafeStart().
template <class T>
class DuplicateSafeComponent : public engine::Component {
public:
    static inline bool masterInstanceFound = false;
    bool thisIsMaster = false;

protected:
    virtual void SafeStart() = 0;

    void awake() override {
        if (masterInstanceFound) {
            engine::Console::error("A " + std::string(typeName()) + " has more then 1 instance active.");
            setEnabled(false);
            return;
        }
        thisIsMaster = true;
        masterInstanceFound = true;
        SafeStart();
    }
    void onDestroy() override {
        if (!thisIsMaster) return;
        engine::Console::log("Clearing masterInstanceFound for: " + std::string(typeName()));
        masterInstanceFound = false;
    }
};

}  // namespace KavoUtils::Common
