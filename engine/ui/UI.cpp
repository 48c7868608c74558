/*
 * Routes the mouse to the controls on canvases and draws the overlay canvases. Once
 * ensureInstalled has run for the current renderer, a frame hook calls processPointer, which finds
 * the topmost element, updates the highlight and then sends press, drag, release and click
 * callbacks. Hit testing walks the canvas draw order backwards, so what is drawn last is hit
 * first. The hovered, pressed and selected controls are held as handles in one shared state
 * between frames.
 */
#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Frames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

struct State {
    std::uint64_t installedFor = 0;
    int hook = 0;
    Handle<Selectable> pressed;
    Handle<Selectable> hovered;
    Handle<Object> selected;
    Vec2 lastPointer{-1, -1};
};

State& state() {
    static State s;
    return s;
}

std::vector<Canvas*> activeCanvases() {
    std::vector<Canvas*> out;
    // The persistent scene comes second, so on equal rank its canvases are drawn over those of the
    // active scene.
    for (Scene* scene : {&SceneManager::activeScene(), &SceneManager::persistentScene()})
        for (Canvas* c : scene->findComponents<Canvas>())
            if (c->enabled()) out.push_back(c);
    return out;
}

/// Canvases in the order they are drawn: camera canvases with their camera and sorting, then the
/// overlays by sorting order.
std::vector<Canvas*> canvasesInDrawOrder() {
    std::vector<Canvas*> cs = activeCanvases();
    auto rank = [](const Canvas* c) {
        const bool overlay = c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        const Camera* cam = c->viewCamera();
        // Tuples compare from left to right: an overlay of order 0 ranks (1, 0, 0, 0), after a
        // camera canvas of order 100, whose first element is 0. Overlays zero the middle two,
        // leaving only sortingOrder to separate them.
        return std::make_tuple(overlay ? 1 : 0, overlay ? 0 : (cam ? cam->depth : 0),
                               overlay ? 0 : c->sortingLayerIndex(), c->sortingOrder);
    };
    // Stable, so canvases of equal rank keep the same order for drawing and for hit testing.
    std::stable_sort(cs.begin(), cs.end(),
                     [&](const Canvas* a, const Canvas* b) { return rank(a) < rank(b); });
    return cs;
}

// The search goes up through the parents, so a hit on a label or icon inside a button finds the
// button.
Selectable* selectableOf(Object* o) {
    return o ? o->getComponentInParent<Selectable>() : nullptr;
}

}  // namespace

std::vector<UIHit> UI::raycastUI(Vec2 screen) {
    std::vector<UIHit> hits;
    const std::vector<Canvas*> cs = canvasesInDrawOrder();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Canvas* c = *it;
        // Nothing is hit in the letterbox bars.
        if (const Camera* cam = c->viewCamera(); cam && !cam->screenPointInView(screen)) continue;
        const Vec2 point = c->screenToCanvas(screen);
        const std::vector<Graphic*> gs = c->graphics();
        for (auto g = gs.rbegin(); g != gs.rend(); ++g) {
            Graphic* graphic = *g;
            // A graphic that is not a raycast target lets the pointer through to whatever lies
            // behind it.
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (!graphic->containsCanvasPoint(point)) continue;
            hits.push_back({graphic->object().handle(), graphic->handle<Graphic>(), point});
        }
    }
    return hits;
}

bool UI::screenPointOf(const Object& object, Vec2& screen) {
    const RectTransform* rt = object.getComponent<RectTransform>();
    const Canvas* c = object.getComponentInParent<Canvas>();
    if (!rt || !c) return false;
    screen = c->canvasToScreen(rt->rectInCanvas().center());
    return true;
}

bool UI::pointerOverUI() {
    return !raycastUI(Input::mousePosition()).empty();
}

Handle<Object> UI::selected() {
    return state().selected;
}

void UI::setSelected(Object* object) {
    State& s = state();
    if (s.selected.get() == object) return;
    // Looked up before the handle is overwritten. The new selection is stored before either
    // callback runs, so a listener that asks for selected() gets the new object.
    Selectable* old = selectableOf(s.selected.get());
    s.selected = object ? object->handle() : Handle<Object>();
    if (old && !old->isDestroyed()) old->onDeselect();
    if (Selectable* now = selectableOf(object)) now->onSelect();
}

void UI::processPointer() {
    State& s = state();
    const Vec2 pos = Input::mousePosition();
    const bool down = Input::getMouseButtonDown(0), held = Input::getMouseButton(0),
               up = Input::getMouseButtonUp(0);
    // Skips the raycast on idle frames; a tracked press keeps the handling running even when the
    // pointer rests.
    if (!down && !held && !up && pos == s.lastPointer && !s.pressed) return;

    const std::vector<UIHit> hits = raycastUI(pos);
    // Only the front hit counts: a plain graphic without a Selectable above it blocks the controls
    // behind.
    Selectable* over = hits.empty() ? nullptr : selectableOf(hits.front().object.get());
    if (over && !over->isActiveAndEnabled()) over = nullptr;

    if (s.hovered.get() != over) {
        if (Selectable* h = s.hovered.get()) h->setHighlighted(false);
        s.hovered = over ? over->handle<Selectable>() : Handle<Selectable>();
        if (over) over->setHighlighted(true);
    }

    if (down) {
        // Pressing empty space or a control that is not interactable clears the selection.
        if (over && over->interactable) {
            s.pressed = over->handle<Selectable>();
            over->setPressed(true);
            setSelected(&over->object());
            // Read again through the handle, because the selection callbacks just run may have
            // destroyed the control.
            if (Selectable* p = s.pressed.get()) p->onPointerDown(pos);
        } else {
            setSelected(nullptr);
        }
    } else if (held && s.pressed && pos != s.lastPointer) {
        // Goes to the pressed control rather than the one under the pointer, so a slider keeps
        // following after the pointer leaves it.
        s.pressed->onDrag(pos);
    }
    // Tested apart from the press, so a press and release within one frame are both handled.
    if (up) {
        if (Selectable* p = s.pressed.get()) {
            p->setPressed(false);
            p->onPointerUp(pos);
            // A click needs the release over the same control, which must still be interactable
            // and active after onPointerUp.
            if (p == over && p->interactable && p->isActiveAndEnabled()) p->onPointerClick();
        }
        s.pressed.reset();
    }
    s.lastPointer = pos;
}

void UI::ensureInstalled() {
    State& s = state();
    // Installs once per renderer generation; a new generation needs its own overlay pass.
    if (s.installedFor == RenderSystem::generation()) return;
    // A hook of an earlier renderer may still be registered (hook ids are never reused).
    if (s.hook) FrameHooks::remove(s.hook);
    // Also drops the hover, press and selection left from the earlier renderer.
    s = State{};
    s.installedFor = RenderSystem::generation();
    s.hook = FrameHooks::add(FramePhase::BeforeUpdate, [] { UI::processPointer(); });
    RenderSystem::addOverlay(
        [](DrawContext& ctx) {
            for (Canvas* c : canvasesInDrawOrder())
                if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay)
                    c->drawInto(ctx, c->viewPixels());
        },
        [](PictureHash& hash) {
            // Must visit the same canvases in the same order as the drawing callback, so that the
            // hash describes what is drawn.
            for (Canvas* c : canvasesInDrawOrder())
                if (c->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
                    hash.add(c);
                    c->addGraphicsState(hash);
                }
        });
}

}  // namespace engine
