/*
 * Builds small scenes from colliders and rigidbodies, advances the headless runtime by frames or
 * seconds, then checks positions, queries and contact records. Contacts are observed through a
 * component that counts callbacks, attached before the steps whose contacts it must see. Its
 * counters accumulate, so the order of set-up, stepping and checking decides which numbers are
 * right. Point and ray queries are also asked straight after a move with no step between, so they
 * have to reflect the current transforms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderComponent.h"
#include "engine/runtime/Frames.h"
#include "support/Headless.h"

using namespace engine;

namespace {

// Counts what reaches one object, and remembers the last record of each kind.
class ContactLog : public Component, public ContactListener {
public:
    // The counters only grow, so a check late in a test covers everything since the component was
    // added, not just the last phase.
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionExit = 0;
    // Written by enter and exit of both kinds but not by stay, so the name survives the stay
    // callbacks of later frames.
    std::string lastOther;
    // Filled on collision enter alone, so the normal and velocity of the impact can still be read
    // long after the body has settled.
    Collision2D lastCollision;

    void onTriggerEnter2D(const Collision2D& c) override { ++triggerEnter, note(c); }
    void onTriggerStay2D(const Collision2D&) override { ++triggerStay; }
    void onTriggerExit2D(const Collision2D& c) override { ++triggerExit, note(c); }
    void onCollisionEnter2D(const Collision2D& c) override {
        ++collisionEnter;
        note(c);
        lastCollision = c;
    }
    void onCollisionExit2D(const Collision2D& c) override { ++collisionExit, note(c); }

private:
    // The other object may be null, and then name() must not be called on it; the placeholder
    // makes a name check fail readably instead.
    void note(const Collision2D& c) { lastOther = c.otherObject ? c.otherObject->name() : "<gone>"; }
};

// Adds scene builders to the headless fixture, which supplies the runtime that the tests step.
class PhysicsTest : public kavotest::HeadlessTest {
protected:
    // The position is the centre of the box. No Rigidbody2D is added, so the box stays a static
    // collider until the caller gives it a body.
    Object* box(const char* name, Vec2 at, Vec2 size) {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider2D>().setSize(size);
        return o;
    }
    Object* ground() { return box("ground", {0, -1}, {20, 1}); }  // top surface at y = -0.5
};

// Follows one crate through kinematic, falling and asleep. The crate is 1 unit high, so on a
// ground top of -0.5 its centre comes to rest at y = 0.
TEST_F(PhysicsTest, KinematicBodySwitchedToDynamicFallsAndComesToRest) {
    ground();
    Object* crate = box("crate", {0, 2}, {1, 1});
    auto& rb = crate->addComponent<Rigidbody2D>();
    rb.setBodyType(RigidbodyType2D::Kinematic);
    auto& log = crate->addComponent<ContactLog>();

    runtime->stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(crate->transform().position().y, 2.f) << "a kinematic body ignores gravity";

    rb.setBodyType(RigidbodyType2D::Dynamic);
    // Short enough that the crate is still in the air: with gravity near 9.8 it falls about 0.44
    // units in 0.3 s, to roughly y = 1.56.
    runtime->stepSeconds(0.3f);
    EXPECT_LT(crate->transform().position().y, 1.8f) << "falling once dynamic";
    EXPECT_TRUE(rb.isAwake());
    EXPECT_TRUE(Frames::awake()) << "a moving body keeps the loop running";

    runtime->stepSeconds(3.f);
    EXPECT_NEAR(crate->transform().position().y, 0.f, 0.05f) << "resting on the ground's top at -0.5";
    EXPECT_NEAR(crate->transform().rotation(), 0.f, 0.5f);
    EXPECT_FALSE(rb.isAwake()) << "a body at rest falls asleep";
    // The ground has no Rigidbody2D, so the crate is the one body that could be counted here.
    EXPECT_EQ(Physics2D::awakeBodyCount(), 0);
    // One further frame, run with the crate already asleep, gives the loop a frame in which
    // nothing moves before it is asked whether it may sleep.
    runtime->step();
    EXPECT_FALSE(Frames::awake()) << "sleeping bodies let the loop sleep";
    EXPECT_TRUE(rb.isTouching(*Object::find("ground")->getComponent<Collider2D>()));

    // Exactly one enter over the whole run: a crate that bounced clear of the ground and landed
    // again would count more.
    EXPECT_EQ(log.collisionEnter, 1);
    EXPECT_EQ(log.lastOther, "ground");
    EXPECT_FALSE(log.lastCollision.points.empty());
    EXPECT_NEAR(log.lastCollision.normal.y, 1.f, 1e-3f) << "normal points from the ground towards the crate";
    // With gravity near 9.8 a drop of 2 units ends at about 6.3 units per second, so 5 leaves room
    // for stepping error. The sign is positive because the velocity is that of the other side
    // relative to the crate.
    EXPECT_GT(log.lastCollision.relativeVelocity.y, 5.f) << "seen from the crate, the ground comes up at it";
    EXPECT_EQ(log.triggerEnter, 0);
}

// The ball starts at x = -3 and moves at 4 units per second. It touches the zone when its centre
// is at -0.5 - 0.25 = -0.75, after about 0.56 s, and leaves at 0.75, after about 0.94 s. The two
// checks, at 0.75 s and 1.75 s, fall inside and well past that span.
TEST_F(PhysicsTest, TriggerEnterAndExitReachBothSidesOnce) {
    Object* zone = box("zone", {0, 0}, {1, 1});
    zone->getComponent<Collider2D>()->setTrigger(true);
    auto& zoneLog = zone->addComponent<ContactLog>();

    Object* ball = Object::create("ball");
    ball->transform().setPosition(Vec2{-3, 0});
    ball->addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& rb = ball->addComponent<Rigidbody2D>();
    // Without gravity the ball keeps to y = 0 and its speed stays at 4, which the last check
    // relies on.
    rb.setGravityScale(0);
    rb.setVelocity({4, 0});
    auto& ballLog = ball->addComponent<ContactLog>();

    runtime->stepSeconds(0.75f);  // centre at x = 0: inside
    EXPECT_EQ(zoneLog.triggerEnter, 1);
    EXPECT_EQ(ballLog.triggerEnter, 1);
    EXPECT_EQ(zoneLog.lastOther, "ball");
    EXPECT_EQ(ballLog.lastOther, "zone");
    EXPECT_GT(zoneLog.triggerStay, 0);
    EXPECT_EQ(zoneLog.triggerExit, 0);

    runtime->stepSeconds(1.f);  // through and out
    for (ContactLog* l : {&zoneLog, &ballLog}) {
        EXPECT_EQ(l->triggerEnter, 1);
        EXPECT_EQ(l->triggerExit, 1);
        EXPECT_EQ(l->collisionEnter, 0) << "a trigger does not collide";
    }
    EXPECT_NEAR(rb.velocity().x, 4.f, 1e-4f) << "a trigger does not push";
}

// Moves a kinematic hit box through an item that has no body, for each mix of trigger flags. One
// trigger on either side is enough for a contact; two solid colliders, one kinematic and one
// static, report nothing.
TEST_F(PhysicsTest, AHitBoxMovedByCodeNoticesStaticTriggers) {
    struct Case {
        const char* name;
        bool hitBoxIsTrigger;
        bool itemIsTrigger;
        // Also the expected number of exits, and the expected count on the item's side; above zero
        // it means isTouching must be true at some point on the way.
        int expectedEnters;
    };
    const std::vector<Case> cases = {
        {"static trigger", false, true, 1},
        {"trigger hit box", true, false, 1},
        {"both triggers", true, true, 1},
        {"both solid: no contact at all", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* item = box("feather", {0, 0}, {0.5f, 0.5f});
        item->getComponent<Collider2D>()->setTrigger(c.itemIsTrigger);
        auto& itemLog = item->addComponent<ContactLog>();
        Object* hitBox = box("bopsik", {-3, 0}, {1, 1});
        hitBox->getComponent<Collider2D>()->setTrigger(c.hitBoxIsTrigger);
        hitBox->addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
        auto& log = hitBox->addComponent<ContactLog>();

        bool touchedOnTheWay = false;
        // 60 frames of 0.1 carry the centre from -3 to 3. The half widths are 0.5 and 0.25, so the
        // shapes overlap only while the centre is within 0.75 of the origin, and both ends are
        // clear of the item.
        for (int i = 0; i < 60; ++i) {  // 0.1 units a frame, by code, through the item and beyond
            hitBox->transform().setX(hitBox->transform().position().x + 0.1f);
            runtime->step();
            // Accumulated over the frames, because the overlap is over by the end of the path and
            // a single query there would be false.
            touchedOnTheWay |=
                hitBox->getComponent<Collider2D>()->isTouching(*item->getComponent<Collider2D>());
        }
        EXPECT_EQ(log.triggerEnter, c.expectedEnters);
        EXPECT_EQ(log.triggerExit, c.expectedEnters);
        EXPECT_EQ(itemLog.triggerEnter, c.expectedEnters);
        EXPECT_EQ(touchedOnTheWay, c.expectedEnters > 0);
        EXPECT_EQ(log.collisionEnter, 0);
        if (c.expectedEnters) {
            EXPECT_EQ(log.lastOther, "feather");
        }
        // Both go at once because the next case builds the same pair in the same place; a leftover
        // item would add contacts to its counts.
        Object::destroyImmediate(item);
        Object::destroyImmediate(hitBox);
    }

    // An item destroyed while inside the hit box is gone without a word.
    Object* item = box("feather", {0, 0}, {0.5f, 0.5f});
    item->getComponent<Collider2D>()->setTrigger(true);
    Object* hitBox = box("bopsik", {0, 0}, {1, 1});
    hitBox->addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    auto& log = hitBox->addComponent<ContactLog>();
    runtime->stepFrames(3);
    // The contact must exist first, or the zero exits checked below would prove nothing.
    ASSERT_EQ(log.triggerEnter, 1);
    Object::destroy(item);
    runtime->stepFrames(3);
    EXPECT_EQ(log.triggerExit, 0);
}

TEST_F(PhysicsTest, TriggerFlagSwitchedAtRunTimeMakesTheColliderSolid) {
    Object* wall = box("wall", {0, 0}, {1, 4});
    auto& wallCollider = *wall->getComponent<Collider2D>();
    wallCollider.setTrigger(true);
    Object* ball = Object::create("ball");
    ball->transform().setPosition(Vec2{-3, 0});
    ball->addComponent<CircleCollider2D>().setRadius(0.25f);
    auto& rb = ball->addComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    auto& log = ball->addComponent<ContactLog>();

    // No step has run since the flag was set, so the ball has not met the wall as a trigger and
    // triggerEnter must stay 0.
    wallCollider.setTrigger(false);
    rb.setVelocity({4, 0});
    runtime->stepSeconds(1.5f);
    EXPECT_EQ(log.collisionEnter, 1);
    EXPECT_EQ(log.triggerEnter, 0);
    // The ball stops with its centre near -0.5 - 0.25 = -0.75. Unhindered it would have reached x
    // = 3 after 1.5 s.
    EXPECT_LT(ball->transform().position().x, -0.7f) << "stopped by the wall";
}

// Compares two ways for a contact to end: disabling a collider gives the other side an exit
// record, destroying its object gives none.
TEST_F(PhysicsTest, DisablingEndsContactsAndDestroyedSidesAreSkipped) {
    Object* zone = box("zone", {0, 0}, {2, 2});
    zone->getComponent<Collider2D>()->setTrigger(true);
    auto& zoneLog = zone->addComponent<ContactLog>();

    // The visitors end up wholly inside the zone, which spans -1 to 1. At -0.5 and 0.5 with radius
    // 0.2 they do not touch each other, so the zone's counts come from two separate contacts.
    auto makeVisitor = [](const char* name, float x) {
        Object* o = Object::create(name);
        o->transform().setPosition(Vec2{x, 0});
        o->addComponent<CircleCollider2D>().setRadius(0.2f);
        o->addComponent<Rigidbody2D>().setGravityScale(0);
        return o;
    };
    Object* stays = makeVisitor("stays", -0.5f);
    Object* leaves = makeVisitor("leaves", 0.5f);
    runtime->stepFrames(3);
    ASSERT_EQ(zoneLog.triggerEnter, 2);

    stays->getComponent<Collider2D>()->setEnabled(false);
    runtime->stepFrames(3);
    EXPECT_EQ(zoneLog.triggerExit, 1) << "a disabled collider leaves";
    EXPECT_EQ(zoneLog.lastOther, "stays");

    Object::destroy(leaves);
    runtime->stepFrames(3);
    EXPECT_EQ(zoneLog.triggerExit, 1) << "no record names an object that is gone";

    stays->getComponent<Collider2D>()->setEnabled(true);
    runtime->stepFrames(3);
    // The count runs on from the two enters at the start, so a single new one makes 3.
    EXPECT_EQ(zoneLog.triggerEnter, 3) << "enabled again, it enters again";
}

TEST_F(PhysicsTest, PointQueryReturnsEveryHitFrontToBackWithSortingData) {
    SortingLayers::set({"Default", "Front"});
    struct Case {
        const char* name;
        const char* layer;  // null: the object draws nothing
        int order;
        float z;
    };
    // Each row decides one sorting key. "front" wins by its layer in spite of order -5, the two
    // mids beat "back" with order 3 over 0, and "mid-near" beats "mid" by the smaller z.
    const std::vector<Case> cases = {
        {"back", "Default", 0, 0},      {"front", "Front", -5, 0},    {"mid", "Default", 3, 0},
        {"mid-near", "Default", 3, -1}, {"invisible", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        Object* o = box(c.name, {0, 0}, {2, 2});
        // Set again as a Vec3 because box() takes no z. At x = 0.1 a box spans -0.9 to 1.1, so the
        // query point at 0.5 is inside.
        o->transform().setPosition(Vec3{0.1f, 0, c.z});
        if (c.layer) {
            auto& r = o->addComponent<ShapeRenderer>();
            r.sortingLayerName = c.layer;
            r.sortingOrder = c.order;
        }
    }
    Object* childDrawn = box("child-drawn", {0.1f, 0}, {2, 2});
    // The renderer sits on a child with order 100; if children counted, this hit would sort ahead
    // of the others in the Default layer.
    Object::create("look", childDrawn)->addComponent<ShapeRenderer>().sortingOrder = 100;
    box("elsewhere", {5, 5}, {1, 1});
    Object* disabled = box("disabled", {0, 0}, {2, 2});
    disabled->getComponent<Collider2D>()->setEnabled(false);

    const auto hits = Physics2D::overlapPointAll({0.5f, 0.5f});
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.object->name());
    // Eight colliders exist: five from the table and three more. "elsewhere" misses the point and
    // "disabled" is switched off, which leaves six.
    ASSERT_EQ(hits.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"front", "mid-near", "mid", "back"}));
    // Last, in no set order, what draws nothing itself: only the collider's own object counts.
    std::sort(names.begin() + 4, names.end());
    EXPECT_EQ(names[4], "child-drawn");
    EXPECT_EQ(names[5], "invisible");
    // Only names was sorted above, so names[4] and names[5] need not match hits[4] and hits[5].
    // These checks hold either way, since neither object has a renderer.
    EXPECT_FALSE(hits[5].hasRenderer);
    EXPECT_EQ(hits[0].sortingLayerIndex, 1);
    EXPECT_EQ(hits[0].sortingOrder, -5);
    EXPECT_EQ(hits[1].sortingOrder, 3);
    EXPECT_FLOAT_EQ(hits[1].z, -1.f);
    EXPECT_TRUE(hits[3].hasRenderer);
    EXPECT_FALSE(hits[4].hasRenderer);
    EXPECT_EQ(hits[0].collider.get(), hits[0].object->getComponent<Collider2D>());
    // The single query has to agree with the first entry of the full list.
    EXPECT_EQ(Physics2D::overlapPoint({0.5f, 0.5f}), hits[0].collider.get());
    EXPECT_TRUE(Physics2D::overlapPointAll({3, 3}).empty());
}

TEST_F(PhysicsTest, ObjectsMovedByCodeMoveTheirColliders) {
    Object* wall = box("wall", {0, 0}, {1, 1});
    Object* mover = box("mover", {10, 0}, {1, 1});
    mover->addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    // Puts both shapes into the world at their old places, so the queries below show that a later
    // move is picked up without another step.
    runtime->step();

    wall->transform().setPosition(Vec2{4, 0});
    mover->transform().setPosition(Vec2{-4, 0});
    EXPECT_EQ(Physics2D::overlapPoint({4, 0}), wall->getComponent<Collider2D>())
        << "a static collider follows its object";
    EXPECT_EQ(Physics2D::overlapPoint({-4, 0}), mover->getComponent<Collider2D>())
        << "so does a kinematic body";
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);

    wall->transform().setLocalScale({3, 1, 1});
    const Rect b = wall->getComponent<Collider2D>()->bounds();
    EXPECT_NEAR(b.w, 3.f, 1e-3f) << "scaling the object scales the shape";
    // The wall is centred at x = 4 and now 3 wide, so its left edge is 4 - 1.5 = 2.5.
    EXPECT_NEAR(b.x, 2.5f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderAlongTheRay) {
    box("near", {3, 0}, {1, 1});
    box("far", {6, 0}, {1, 1});
    auto hit = Physics2D::raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "near");
    // The first box is centred at 3 and 1 wide, so its near face is at 2.5. The normal there
    // points back towards the ray's origin.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);

    EXPECT_EQ(Physics2D::raycastAll({0, 0}, {1, 0}).size(), 2u);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 2.f).has_value()) << "short of the first box";
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 1}).has_value());
    // The ray starts at the centre of "far" and heads for "near". A start inside a collider counts
    // as a hit at distance 0, so "near" is not the answer.
    auto inside = Physics2D::raycast({6, 0}, {-1, 0});
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->object->name(), "far");
    EXPECT_FLOAT_EQ(inside->distance, 0.f);

    // A camera ray straight into the screen has no 2D direction: it finds what is under the point.
    Object::find("near")->addComponent<ShapeRenderer>().sortingOrder = 7;
    const auto under = Physics2D::raycastAll({3.2f, 0.1f}, {0, 0});
    ASSERT_EQ(under.size(), 1u);
    EXPECT_EQ(under[0].object->name(), "near");
    EXPECT_TRUE(under[0].hasRenderer);
    EXPECT_EQ(under[0].sortingOrder, 7) << "ray hits carry their render order";
    // 4.5 lies in the gap between the boxes, which spans 3.5 to 5.5.
    EXPECT_TRUE(Physics2D::raycastAll({4.5f, 0}, {0, 0}).empty());
}

TEST_F(PhysicsTest, BodiesRiseFallAndTakeImpulsesByMassNotSize) {
    struct Case {
        const char* name;
        float gravityScale;
        float mass;
        // Varied against the mass, so that a mass worked out from the area would give the wrong
        // speeds below.
        float size;
    };
    const std::vector<Case> cases = {
        {"balloon", -0.5f, 1, 1}, {"stone", 1, 1, 1}, {"big-light", 0, 1, 3}, {"small-heavy", 0, 4, 0.5f}};
    std::vector<Rigidbody2D*> bodies;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Five units apart is enough room: "big-light" moves 2 units in the second, and its right
        // edge ends at 13.5, short of "small-heavy" at about 15.
        Object* o = box(cases[i].name, {static_cast<float>(i) * 5, 0}, {cases[i].size, cases[i].size});
        auto& rb = o->addComponent<Rigidbody2D>();
        rb.setGravityScale(cases[i].gravityScale);
        rb.setMass(cases[i].mass);
        bodies.push_back(&rb);
    }
    bodies[2]->addForce({2, 0}, ForceMode2D::Impulse);
    bodies[3]->addForce({2, 0}, ForceMode2D::Impulse);
    runtime->stepSeconds(1.f);
    EXPECT_GT(bodies[0]->position().y, 1.f) << "negative gravity scale rises";
    EXPECT_LT(bodies[1]->position().y, -3.f);
    EXPECT_NEAR(bodies[2]->velocity().x, 2.f, 1e-3f) << "impulse / mass, whatever the size";
    // The same impulse of 2 on a mass of 4 gives 2 / 4 = 0.5, against 2 / 1 = 2 for the larger
    // box.
    EXPECT_NEAR(bodies[3]->velocity().x, 0.5f, 1e-3f);
    EXPECT_NEAR(bodies[2]->velocity().y, 0.f, 1e-4f);
}

TEST_F(PhysicsTest, ConcavePolygonCollidesWhereItHasMaterial) {
    // An L: the notch at the top right is empty.
    Object* l = Object::create("L");
    l->addComponent<PolygonCollider2D>().setPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_EQ(Physics2D::overlapPoint({0.5f, 1.5f}), l->getComponent<Collider2D>());
    EXPECT_EQ(Physics2D::overlapPoint({1.5f, 0.5f}), l->getComponent<Collider2D>());
    // This point is inside the polygon's bounding box but in the notch, so a shape that filled the
    // box would wrongly be hit.
    EXPECT_EQ(Physics2D::overlapPoint({1.5f, 1.5f}), nullptr);
}

// The arm starts level, with the body 2 units to the right of its pivot, and swings down under
// gravity. The distance to the origin must stay 2 throughout.
TEST_F(PhysicsTest, HingeKeepsTheBodyAtItsAnchorWhileItSwings) {
    Object* pendulum = box("pendulum", {2, 0}, {0.2f, 0.2f});
    pendulum->addComponent<Rigidbody2D>();
    auto& hinge = pendulum->addComponent<HingeJoint2D>();
    // The anchor is relative to the body: its centre at (2, 0) plus (-2, 0) gives the pivot. With
    // no connected body set, the hinge holds to the world.
    hinge.setAnchor({-2, 0});  // the world origin
    runtime->stepSeconds(0.5f);
    EXPECT_TRUE(hinge.isConnected());
    const Vec2 p = pendulum->transform().position().xy();
    EXPECT_NEAR(p.length(), 2.f, 0.02f) << "swinging on a 2-unit arm";
    EXPECT_LT(p.y, -0.5f);
    const float angle = hinge.jointAngle();
    // The angle is in degrees, and only its size is checked, so the test does not fix which way is
    // positive.
    EXPECT_GT(std::fabs(angle), 20.f) << "it has swung down";
    box("newcomer", {8, 8}, {1, 1})->addComponent<Rigidbody2D>();
    runtime->stepFrames(3);
    // The angle was more than 20 before, so a hinge rebuilt with its angle back at 0 would miss
    // this tolerance of 15, while three frames of swinging fit within it.
    EXPECT_NEAR(hinge.jointAngle(), angle, 15.f)
        << "a body added elsewhere leaves the hinge alone (swinging on)";

    Object* anchorBody = box("anchor", {0, 5}, {0.2f, 0.2f});
    anchorBody->addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    hinge.setConnectedBody(anchorBody->getComponent<Rigidbody2D>()->handle<Rigidbody2D>());
    // Lets the hinge run with its new partner before that partner is destroyed.
    runtime->step();
    EXPECT_TRUE(hinge.isConnected());
    Object::destroy(anchorBody);
    runtime->stepSeconds(0.2f);
    EXPECT_TRUE(hinge.isConnected()) << "pinned to the world where the connected body was";
}

// Two copies come from one inactive template with gravity switched off. Giving gravity to the
// first alone shows that copies share neither bodies nor settings with each other or with the
// template.
TEST_F(PhysicsTest, CopiesOfATemplateGetBodiesOfTheirOwn) {
    ground();
    Object* tmpl = box("stone", {0, 5}, {0.5f, 0.5f});
    tmpl->addComponent<Rigidbody2D>().setGravityScale(0);
    tmpl->addComponent<ContactLog>();
    tmpl->setActive(false);

    Object* a = Object::instantiate(*tmpl, Vec3{-2, 3, 0});
    Object* b = Object::instantiate(*tmpl, Vec3{2, 3, 0});
    a->setActive(true);
    b->setActive(true);
    a->getComponent<Rigidbody2D>()->setGravityScale(1);
    runtime->stepSeconds(2.f);
    // The stone is 0.5 high, so it rests 0.25 above the ground's top: -0.5 + 0.25 = -0.25.
    EXPECT_NEAR(a->transform().position().y, -0.25f, 0.05f) << "the copy fell onto the ground";
    EXPECT_FLOAT_EQ(b->transform().position().y, 3.f) << "its sibling did not";
    EXPECT_FLOAT_EQ(tmpl->transform().position().y, 5.f);
    EXPECT_EQ(a->getComponent<ContactLog>()->collisionEnter, 1);
    EXPECT_EQ(Physics2D::overlapPoint({0, 5}), nullptr) << "an inactive template has no shape";
}

}  // namespace
