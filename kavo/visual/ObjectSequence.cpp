/*
 * Keeps one child object active according to _currentChild. The index changes either through
 * setCurrentChildIndex(), which renders and raises the event at once, or by a plain write to the
 * field, which update() notices because _actualCurrentChild still holds the old value. That second
 * path raises no event.
 */
#include "kavo/visual/ObjectSequence.h"

#include "engine/core/Random.h"
#include "kavo/common/TemplateCopy.h"

namespace KavoUtils::Visual {

// CurrentChildChanged is left out on purpose. The copied handles are redirected only in awake().
ObjectSequence::ObjectSequence(const ObjectSequence& other)
    : engine::Component(other),
      children(other.children),
      NameOfComponentToSave(other.NameOfComponentToSave),
      SavedComponents(other.SavedComponents),
      startRandom(other.startRandom),
      _currentChild(other._currentChild),
      _actualCurrentChild(other._actualCurrentChild) {}

void ObjectSequence::awake() {
    // A copy of a template still names the template's children; show its own instead.
    for (auto& child : children) child = Common::handleInCopy(child, object());
    for (auto& saved : SavedComponents) saved = Common::componentInCopy(saved, object());
    // Must follow the redirection, or the template's children would be switched instead.
    followRequestedIndex();
}

void ObjectSequence::start() {
    if (startRandom) setRandomCurrentChildIndex();
    renderCurrentChild();
}

void ObjectSequence::update() {
    followRequestedIndex();
}

void ObjectSequence::followRequestedIndex() {
    if (_currentChild == _actualCurrentChild) return;
    // With 4 children a requested 9 becomes 3; with none it becomes 0.
    if (_currentChild > lastIndex()) _currentChild = lastIndex();
    renderCurrentChild();
    _actualCurrentChild = _currentChild;
}

void ObjectSequence::setCurrentChildIndex(std::uint32_t index) {
    _currentChild = index;
    // With 4 children, -1 arrives as 4294967295 and ends as 3. With no children the index is kept
    // as given and no warning appears.
    if (!children.empty() && index >= children.size()) {
        engine::Console::warning("Cannot set current sprite index to " + std::to_string(index) + ", using " +
                                 std::to_string(lastIndex()) + " instead!");
        _currentChild = lastIndex();
    }
    // Marks the index as handled, so update() does not render it again.
    _actualCurrentChild = _currentChild;
    renderCurrentChild();
    // Raised after rendering, so subscribers find the new child active; assigning the same index
    // raises it too.
    if (CurrentChildChanged.hasSubscribers()) CurrentChildChanged.invoke(*this, _currentChild);
}

void ObjectSequence::setRandomCurrentChildIndex() {
    setCurrentChildIndex(
        static_cast<std::uint32_t>(engine::Random::range(0, static_cast<int>(children.size()))));
}

engine::Object* ObjectSequence::CurrentChild() const {
    return _currentChild < children.size() ? children[_currentChild].get() : nullptr;
}

void ObjectSequence::renderCurrentChild() {
    engine::Object* current = CurrentChild();
    int activeCount = 0;
    bool currentActive = false;
    for (const auto& h : children)
        if (engine::Object* c = h.get(); c && c->activeSelf()) {
            ++activeCount;
            currentActive = currentActive || c == current;
        }
    // Leaves objects alone when the state is already right, avoiding a needless off and on.
    if (activeCount == 1 && currentActive) return;
    for (const auto& h : children)
        if (engine::Object* c = h.get()) c->setActive(false);
    // Without a current child all the others stay hidden.
    if (current) current->setActive(true);
}

void ObjectSequence::DispatchChangeEvent() {
    if (CurrentChildChanged.hasSubscribers()) CurrentChildChanged.invoke(*this, _currentChild);
}

}  // namespace KavoUtils::Visual
