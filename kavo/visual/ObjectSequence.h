#pragma once
// Shows exactly one of several child objects at a time, by index.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace KavoUtils::Visual {

class ObjectSequence : public engine::Component {
public:
    /// The alternatives, index 0 upwards (scene value).
    std::vector<engine::Handle<engine::Object>> children;
    /// The kind of component SavedComponents holds (a scene note; nothing reads it).
    std::string NameOfComponentToSave = "Transform";
    /// One stored component per child (scene value).
    std::vector<engine::Handle<engine::Component>> SavedComponents;
    /// Pick a random child when the component starts.
    bool startRandom = false;
    /// Raised after CurrentChildIndex is assigned: (this sequence, the index shown).
    engine::Event<ObjectSequence&, std::uint32_t> CurrentChildChanged;

    ObjectSequence() = default;
    /// Copies keep the scene values (moved to the copy's own children) without subscribers.
    ObjectSequence(const ObjectSequence& other);

    std::uint32_t CurrentChildIndex() const { return _currentChild; }
    /// Shows child `index`; an index past the last child shows the last one, with a warning.
    /// Raises CurrentChildChanged.
    void setCurrentChildIndex(std::uint32_t index);
    /// A negative index arrives as a very large one and is clamped like it.
    void setCurrentChildIndex(int index) { setCurrentChildIndex(static_cast<std::uint32_t>(index)); }
    void setRandomCurrentChildIndex();
    /// The child at the current index, or null.
    engine::Object* CurrentChild() const;

    /// The stored component at `index` (clamped to the last child, with a warning) when it is a
    /// T; otherwise null with the error "Type missmatch, returning null".
    template <class T>
    T* GetSavedComponentAt(int index);
    template <class T>
    T* GetCurrentSavedComponent() {
        return GetSavedComponentAt<T>(static_cast<int>(_currentChild));
    }

    /// Shows the current child and hides the others, unless that is already so.
    void renderCurrentChild();
    /// Raises CurrentChildChanged with the current index.
    void DispatchChangeEvent();
    template <class A>
    static bool IsValidArray(const A& array) {
        return !array.empty();
    }

    /// Requests an index without rendering or an event (as an animation writes the field); the
    /// next frame shows it.
    void setRequestedIndexField(std::uint32_t index) { _currentChild = index; }

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void followRequestedIndex();
    std::uint32_t lastIndex() const {
        return children.empty() ? 0 : static_cast<std::uint32_t>(children.size() - 1);
    }

    std::uint32_t _currentChild = 0;
    std::uint32_t _actualCurrentChild = 0;
};

template <class T>
T* ObjectSequence::GetSavedComponentAt(int index) {
    std::uint32_t i = static_cast<std::uint32_t>(index);
    if (i >= children.size() && !children.empty()) {
        engine::Console::warning("Cannot get saved compoment " + std::to_string(index) + ", using " +
                                 std::to_string(lastIndex()) + " instead!");
        i = lastIndex();
    }
    T* found = i < SavedComponents.size() ? dynamic_cast<T*>(SavedComponents[i].get()) : nullptr;
    if (!found) {
        engine::Console::error("Type missmatch, returning null");
        return nullptr;
    }
    return found;
}

}  // namespace KavoUtils::Visual
