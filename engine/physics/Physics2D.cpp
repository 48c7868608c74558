/*
 * Answers point and ray queries against the physics world and gives access to its gravity. A query
 * flushes pending changes, collects raw colliders through a Box2D callback, and then turns them
 * into records with handles and draw order. raycastAll relies on overlapPointAll for the colliders
 * a ray starts in, and the single-result calls take the front of the full lists.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderComponent.h"

namespace engine {

namespace {

// A cast without an end still needs one; far beyond any scene (the view is 19.2 units wide).
constexpr float kLongestRay = 10000.f;

// The cast holds because PhysicsWorld::buildShapes stores the collider's address in the fixture's
// user data.
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

// Fills what point and ray hits share. Without a RenderComponent the sorting fields keep their
// defaults and only z is set.
template <class Hit>
Hit describe(Collider2D& c) {
    Hit hit;
    Object& o = c.object();
    hit.collider = c.handle<Collider2D>();
    hit.object = o.handle();
    hit.z = o.transform().position().z;
    if (const RenderComponent* r = o.getComponent<RenderComponent>()) {
        hit.hasRenderer = true;
        hit.sortingLayerIndex = r->sortingLayerIndex();
        hit.sortingOrder = r->sortingOrder;
    }
    return hit;
}

}  // namespace

Vec2 Physics2D::gravity() {
    return fromB2(PhysicsWorld::get().world().GetGravity());
}

void Physics2D::setGravity(Vec2 g) {
    // Binding to a new runtime restores the default gravity, so doing it after SetGravity would
    // overwrite the new value.
    PhysicsWorld::get().flush();  // binds the world to the running runtime first
    b2World& w = PhysicsWorld::get().world();
    w.SetGravity(toB2(g));
    // Box2D does not apply gravity to sleeping bodies, so dynamic ones are woken to feel the
    // change.
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

std::vector<PointHit2D> Physics2D::overlapPointAll(Vec2 point) {
    PhysicsWorld& world = PhysicsWorld::get();
    world.flush();
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider2D*> found;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = colliderOf(f);
            // A collider may own several fixtures; it is listed once, however many of them contain
            // the point.
            if (c && f->TestPoint(p) && std::find(found.begin(), found.end(), c) == found.end())
                found.push_back(c);
            return true;
        }
    } query;
    query.p = toB2(point);
    b2AABB box;
    // The query takes a box, so the point is widened slightly; TestPoint still decides with the
    // exact point.
    box.lowerBound = query.p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = query.p + b2Vec2(1e-4f, 1e-4f);
    world.world().QueryAABB(&query, box);

    std::vector<PointHit2D> hits;
    for (Collider2D* c : query.found)
        if (!c->isDestroyed()) hits.push_back(describe<PointHit2D>(*c));
    // Layer 2 comes before layer 1, then order 5 before 3, then z -1 before 0. Full ties keep the
    // order in which the query found them.
    std::stable_sort(hits.begin(), hits.end(), [](const PointHit2D& a, const PointHit2D& b) {
        if (a.hasRenderer != b.hasRenderer) return a.hasRenderer;
        if (a.sortingLayerIndex != b.sortingLayerIndex) return a.sortingLayerIndex > b.sortingLayerIndex;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.z < b.z;
    });
    return hits;
}

Collider2D* Physics2D::overlapPoint(Vec2 point) {
    auto hits = overlapPointAll(point);
    return hits.empty() ? nullptr : hits.front().collider.get();
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance) {
    std::vector<RaycastHit2D> hits;
    // Written this way round, the test turns away NaN as well as negative distances.
    if (!(distance >= 0)) return hits;
    const float len = direction.length();
    const Vec2 dir = len > 0 ? direction / len : Vec2{};
    // An infinite distance is cut to 10000. A zero direction gives no reach, so only the overlaps
    // at the origin are returned.
    const float reach = len > 0 ? std::min(distance, kLongestRay) : 0.f;

    // A ray that starts inside a collider hits it at once; the simulation's cast would skip it.
    for (const PointHit2D& p : overlapPointAll(origin)) {
        RaycastHit2D h;
        static_cast<HitRenderOrder&>(h) = p;
        h.collider = p.collider;
        h.object = p.object;
        h.point = origin;
        h.normal = -dir;
        hits.push_back(h);
    }
    if (reach == 0) return hits;

    struct Cast : b2RayCastCallback {
        std::vector<std::pair<Collider2D*, RaycastHit2D>> found;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                            float fraction) override {
            if (Collider2D* c = colliderOf(f)) {
                RaycastHit2D h;
                h.point = fromB2(point);
                h.normal = fromB2(normal);
                h.fraction = fraction;
                found.push_back({c, h});
            }
            return 1;  // keep going: every hit is wanted, sorted afterwards
        }
    } cast;
    // No flush is needed here, because overlapPointAll has just done one.
    PhysicsWorld::get().world().RayCast(&cast, toB2(origin), toB2(origin + dir * reach));
    std::sort(cast.found.begin(), cast.found.end(),
              [](const auto& a, const auto& b) { return a.second.fraction < b.second.fraction; });
    for (auto& [c, h] : cast.found) {
        if (c->isDestroyed()) continue;
        Collider2D* collider = c;  // clang 14 cannot capture a structured binding
        // Skips a collider that is already listed, either because the ray starts in it or because
        // a nearer fixture of it was hit; the sort by fraction makes the nearest one win.
        const bool seen = std::any_of(hits.begin(), hits.end(),
                                      [collider](const RaycastHit2D& o) { return o.collider.get() == collider; });
        if (seen) continue;
        const RaycastHit2D described = describe<RaycastHit2D>(*c);
        static_cast<HitRenderOrder&>(h) = described;
        h.collider = described.collider;
        h.object = described.object;
        // Box2D's fraction refers to reach, not to the requested distance. For a distance of 20000
        // the reach is 10000, so 0.5 becomes 5000 units and a fraction of 0.25. With an infinite
        // distance the fraction stays relative to reach.
        h.distance = h.fraction * reach;
        h.fraction = distance > 0 && std::isfinite(distance) ? h.distance / distance : h.fraction;
        hits.push_back(h);
    }
    return hits;
}

std::optional<RaycastHit2D> Physics2D::raycast(Vec2 origin, Vec2 direction, float distance) {
    auto hits = raycastAll(origin, direction, distance);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

int Physics2D::awakeBodyCount() {
    return PhysicsWorld::get().awakeBodies();
}

}  // namespace engine
