/*
 * Builds the mascot as one root with five pose sprites as children and gives its animator one clip
 * per requested state. Each clip switches the poses on or off and moves the one it shows. The word
 * from poseName ties the parts together: it is the art's file name, the child's name and the path
 * of the clip's tracks, so a change to it has to suit all three.
 */
#include "kavo/gameutil/Bopsik.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "kavo/common/SceneBasics.h"

namespace KavoUtils::GameUtil {

namespace {

// Each pose stands on his feet: its picture is raised by half its height.
constexpr float kLift = 1.4f;
constexpr BopsikPose kPoses[] = {BopsikPose::Idle, BopsikPose::Catching, BopsikPose::Sad, BopsikPose::Up,
                                 BopsikPose::Down};

const char* poseName(BopsikPose pose) {
    switch (pose) {
        case BopsikPose::Idle:
            return "idle";
        case BopsikPose::Catching:
            return "catching";
        case BopsikPose::Sad:
            return "sad";
        case BopsikPose::Up:
            return "up";
        case BopsikPose::Down:
            return "down";
    }
    return "idle";
}

// The pose's own move: breathing for idle, a hop up, a dip down, a shake of the head when sad.
void addMove(engine::AnimationClip& clip, BopsikPose pose, float t, const std::string& path) {
    using engine::AnimatedProperty;
    // Key times are fractions of the clip's length, so a move stretches with it: a 2 second Up
    // peaks at 0.7 s, lands at 1.4 s and then stands still. Its heights count from kLift because
    // the track sets the child's local y, which already holds that lift.
    switch (pose) {
        case BopsikPose::Idle:
            clip.track(AnimatedProperty::ScaleY, {{0, 1}, {t / 2, 1.04f}, {t, 1}}, path);
            break;
        case BopsikPose::Catching:
            clip.track(AnimatedProperty::ScaleX, {{0, 1}, {t * 0.2f, 1.08f}, {t * 0.4f, 1}}, path);
            break;
        case BopsikPose::Sad:
            clip.track(AnimatedProperty::Rotation, {{0, 0}, {t * 0.15f, 6}, {t * 0.3f, -6}, {t * 0.45f, 0}},
                       path);
            break;
        case BopsikPose::Up:
            clip.track(AnimatedProperty::LocalPositionY,
                       {{0, kLift}, {t * 0.35f, kLift + 0.45f}, {t * 0.7f, kLift}}, path);
            break;
        case BopsikPose::Down:
            clip.track(AnimatedProperty::ScaleY, {{0, 1}, {t * 0.3f, 0.9f}, {t * 0.6f, 1}}, path);
            break;
    }
}

}  // namespace

std::string bopsikArt(BopsikPose pose) {
    return std::string("characters/bopsik/") + poseName(pose);
}

engine::Object* addBopsik(engine::Scene& scene, const std::string& name, engine::Vec2 at, int order,
                          const std::vector<BopsikState>& states) {
    engine::Object* bopsik = scene.createObject(name);
    bopsik->transform().setPosition({at.x, at.y, 0});
    for (BopsikPose pose : kPoses)
        Common::addSprite(bopsik, poseName(pose), bopsikArt(pose), {0, kLift}, {0, 0}, order);

    auto& animator = bopsik->addComponent<engine::Animator>();
    for (const BopsikState& s : states) {
        auto clip = std::make_shared<engine::AnimationClip>(s.name, s.loop);
        // Each clip sets all five poses, not just its own, so the pose of the state before is
        // hidden whichever state that was.
        for (BopsikPose pose : kPoses)
            clip->custom([](engine::Object& o, float v) { o.setActive(v > 0.5f); },
                         {{0, pose == s.pose ? 1.f : 0.f}}, poseName(pose));
        addMove(*clip, s.pose, s.seconds, poseName(s.pose));
        if (!s.endEvent.empty()) clip->event(s.seconds, s.endEvent);
        // The move's last key can come well before the end, at 0.4 s in a 1 second Catching, so
        // the length is set outright and the pose holds for the rest.
        clip->setLength(s.seconds);
        animator.addState(s.name, clip);
        if (!s.next.empty() && !s.loop) animator.setNextState(s.name, s.next);
    }
    // Until the animator first runs, only the default pose shows.
    for (BopsikPose pose : kPoses)
        if (engine::Object* child = bopsik->findChild(poseName(pose)))
            child->setActive(!states.empty() && pose == states.front().pose);
    return bopsik;
}

}  // namespace KavoUtils::GameUtil
