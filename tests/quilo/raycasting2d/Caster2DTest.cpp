/*
 * Runs 2D casters against box colliders and checks what they hit, when they cast and which checks
 * they call. Make builds each caster on an inactive object, so the settings are complete when it
 * wakes, and by default the tests drive it by hand with Cast and CallChecks. One test hands the
 * casting to the engine's passes instead and reads the order of events from a log shared by a
 * check and a marker component. Loops that build a caster for each case destroy it before the next
 * one.
 */
#include "quilo/raycasting2d/Casters2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "support/EngineFixture.h"

namespace {

using Engine::RaycastHit2D;
using Engine::Vector2;
using Engine::Vector3;
using Quilo::Raycasting2D::Circlecaster2D;
using Quilo::Raycasting2D::IRaycast2DCheck;
using Quilo::Raycasting2D::Raycaster2D;
using Quilo::Shared::UpdateType;

// A check with a fixed order and a fixed answer. It logs in the overload that takes a count; the
// other two answer without a trace, so a log entry also shows which overload was called.
class RecordingCheck : public IRaycast2DCheck {
public:
    RecordingCheck(int32_t order, bool answer, std::vector<std::string>* log) : order_(order), answer_(answer), log_(log) {}
    int32_t order() const override { return order_; }
    bool Execute(const RaycastHit2D&) override { return answer_; }
    bool Execute(std::span<const RaycastHit2D>) override { return answer_; }
    bool Execute(int32_t count, std::span<const RaycastHit2D>) override {
        // Order 1 with no hits gives "fixed 1:0" inside a fixed step and "1:0" outside one.
        log_->push_back((Engine::Time::InFixedTimeStep() ? "fixed " : "") + std::to_string(order_) + ":" +
                        std::to_string(count));
        return answer_;
    }

private:
    int32_t order_;
    bool answer_;
    std::vector<std::string>* log_;
};

// Marks each frame's Update after the casters' own.
class FrameMarker : public Engine::Behaviour {
public:
    // Higher than the casters' order, so a cast made in Update is logged before "update".
    static constexpr int kExecutionOrder = 100;
    void Update() override { log->push_back("update"); }
    std::vector<std::string>* log = nullptr;
};

class Caster2DTest : public TestSupport::EngineTest {
protected:
    // The caster is configured before its creation step makes the hit buffer.
    template <class T>
    T* Make(std::function<void(T&)> configure) {
        auto* go = Engine::GameObject::Create("Caster");
        go->SetActive(false);
        auto* caster = go->AddComponent<T>();
        // These are defaults that configure may replace. With None no pass casts by itself, so a
        // test sees only the casts it asks for.
        caster->m_updateType = UpdateType::None;
        caster->m_settings.maxHits = 4;
        caster->m_settings.layerMask = -1;
        // The ray starts one unit right of the object and runs right, so a box centred at x = 5
        // with its face at 4.5 is hit at 4.5 - 1 = 3.5.
        caster->m_settings.from = {1, 0, 0};
        caster->m_settings.direction = {1, 0};
        caster->m_settings.distance = 10.0f;
        configure(*caster);
        go->SetActive(true);
        return caster;
    }
    static void Box(const std::string& name, float x, float y) {
        auto* go = Engine::GameObject::Create(name);
        go->transform()->SetPosition({x, y, 0});
        go->AddComponent<Engine::BoxCollider2D>();
    }
    static std::string FirstHit(const Quilo::Raycasting2D::Caster2D& caster) {
        RaycastHit2D hit = caster.GetHit(0);
        // The distance is cut and not rounded: 2.5 prints as "2.500000", and its first four
        // characters are "2.50". This suits distances below 10.
        return hit ? hit.collider->gameObject()->Name() + " " + std::to_string(hit.distance).substr(0, 4) : "none";
    }
};

}  // namespace

TEST_F(Caster2DTest, CastsFromThePositionTurnedByZAloneAndUnscaled) {
    Box("right", 4, 0);
    Box("up", 0, 4);
    struct Case { Vector3 euler; Vector3 scale; const char* hit; };
    // A z angle of 90 turns the start to (0, 1) as well as the direction, so the upper box, whose
    // face is at 3.5, is hit at 2.5. If scale counted, a scale of 2 would start the ray at x = 2
    // and give 1.50.
    for (Case c : {Case{{0, 0, 0}, {1, 1, 1}, "right 2.50"}, Case{{90, 0, 0}, {1, 1, 1}, "right 2.50"},
                   Case{{0, 0, 0}, {2, 2, 2}, "right 2.50"}, Case{{0, 0, 90}, {1, 1, 1}, "up 2.50"},
                   Case{{0, 0, 90}, {3, 0.5f, 1}, "up 2.50"}}) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.z << " scale " << c.scale.x);
        auto* caster = Make<Raycaster2D>([](Raycaster2D&) {});
        caster->transform()->SetEulerAngles(c.euler);
        caster->transform()->SetLocalScale(c.scale);
        caster->Cast();
        EXPECT_EQ(FirstHit(*caster), c.hit);
        Engine::Object::DestroyImmediate(caster->gameObject());
    }
}

TEST_F(Caster2DTest, DirectionIsStoredNormalisedAndDistanceNotBelowZero) {
    auto* caster = Make<Raycaster2D>([](Raycaster2D&) {});
    struct Case { Vector2 set; Vector2 stored; };
    // (3, 4) has length 5 and is stored as (0.6, 0.8). A vector as short as 0.000001 is stored as
    // zero instead of being stretched to length 1.
    for (Case c : {Case{{3, 4}, {0.6f, 0.8f}}, Case{{0, 0}, {0, 0}}, Case{{0, 0.000001f}, {0, 0}}, Case{{0, -2}, {0, -1}}}) {
        caster->SetDirection(c.set);
        EXPECT_FLOAT_EQ(caster->direction().x, c.stored.x);
        EXPECT_FLOAT_EQ(caster->direction().y, c.stored.y);
    }
    for (auto [set, stored] : {std::pair{-5.0f, 0.0f}, std::pair{0.0f, 0.0f}, std::pair{2.5f, 2.5f}}) {
        caster->SetDistance(set);
        EXPECT_EQ(caster->distance(), stored);
    }
}

TEST_F(Caster2DTest, CircleRadiusOfZeroIsTheContactOffset) {
    Box("box", 5, 0);  // its face at 4.5, 3.5 from the cast origin
    // A radius of 0.5 stops the circle's centre at 3.5 - 0.5 = 3.0. Zero and negative radii both
    // give 3.49, which means a circle of radius 0.01 was cast.
    for (auto [radius, distance] : {std::pair{0.0f, 3.49f}, std::pair{-1.0f, 3.49f}, std::pair{0.5f, 3.0f}}) {
        auto* caster = Make<Circlecaster2D>([r = radius](Circlecaster2D& c) { c.m_settings.radius = r; });
        caster->Cast();
        ASSERT_EQ(caster->hitCount(), 1) << radius;
        EXPECT_NEAR(caster->GetHit(0).distance, distance, 1e-3f) << radius;
        Engine::Object::DestroyImmediate(caster->gameObject());
    }
}

TEST_F(Caster2DTest, EachUpdateTypeCastsInItsOwnPass) {
    struct Case { UpdateType type; std::vector<std::string> passes; bool castedThisFrame; };
    // The place of the check's entry relative to "update" shows the pass. The count is 0 because
    // the scene has no box, and the checks are called all the same. The value 3 casts in no pass,
    // just like None.
    for (const Case& c : {Case{UpdateType::PhysicsStep, {"fixed 1:0", "update"}, true},
                          Case{UpdateType::PerFrame, {"1:0", "update"}, true},
                          Case{UpdateType::AfterFrame, {"update", "1:0"}, true},
                          Case{UpdateType::None, {"update"}, false},
                          Case{static_cast<UpdateType>(3), {"update"}, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        std::vector<std::string> log;
        auto* caster = Make<Raycaster2D>([&](Raycaster2D& r) { r.m_updateType = c.type; });
        RecordingCheck check(1, true, &log);
        caster->AddCheck(&check);
        caster->gameObject()->AddComponent<FrameMarker>()->log = &log;
        // Frame time and fixed step are equal, which gives the measured frame its single step. The
        // frame before it is only a warm-up, and its entries are dropped.
        Engine::Time::SetFixedDeltaTime(1.0f / 60.0f);
        Runner({.frameTime = 1.0f / 60.0f}).RunFrames(1);
        log.clear();
        Runner().RunFrames(1);  // one fixed step in this frame
        EXPECT_EQ(log, c.passes);
        EXPECT_EQ(caster->isCastedThisFrame(), c.castedThisFrame);
        // The caster still refers to this iteration's check, and its marker to the log, so the
        // object must go before those locals do.
        Engine::Object::DestroyImmediate(caster->gameObject());
    }
}

TEST_F(Caster2DTest, ChecksRunInOrderUntilOneAnswersFalse) {
    Box("box", 5, 0);
    std::vector<std::string> log;
    auto* caster = Make<Raycaster2D>([](Raycaster2D&) {});
    RecordingCheck three(3, true, &log), one(1, true, &log), two(2, false, &log), otherTwo(2, true, &log);
    caster->CallChecks();  // none yet: nothing runs
    // An order can be taken once: otherTwo comes after two with the same order 2 and is turned
    // away with a warning, so the check that answers false stays.
    for (auto* check : {&three, &one, &two, &otherTwo}) caster->AddCheck(check);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "order 2"));
    caster->Cast();
    caster->CallChecks();
    // Added as 3, 1, 2 but run by order; the false answer at order 2 keeps order 3 from running.
    EXPECT_EQ(log, (std::vector<std::string>{"1:1", "2:1"}));
    log.clear();
    caster->RemoveCheck(&otherTwo);  // removes the check of its order
    caster->CallChecks();
    EXPECT_EQ(log, (std::vector<std::string>{"1:1", "3:1"}));
}

TEST_F(Caster2DTest, HitsOutsideTheCastAreEmpty) {
    Box("near", 5, 0);
    Box("far", 8, 0);
    auto* caster = Make<Raycaster2D>([](Raycaster2D& r) { r.m_settings.maxHits = 4; });
    caster->Cast();
    ASSERT_EQ(caster->hitCount(), 2);
    EXPECT_EQ(FirstHit(*caster), "near 3.50");
    EXPECT_EQ(caster->GetHit(1).collider->gameObject()->Name(), "far");
    // Two hits lie in a buffer of four, so 2 and 3 are slots of the buffer without a hit from this
    // cast, while 4 and 100 are past the buffer itself.
    for (int32_t index : {-1, 2, 3, 4, 100}) EXPECT_FALSE(caster->GetHit(index)) << index;
    // A smaller buffer keeps the nearest.
    auto* one = Make<Raycaster2D>([](Raycaster2D& r) { r.m_settings.maxHits = 1; });
    one->Cast();
    EXPECT_EQ(one->hitCount(), 1);
    EXPECT_EQ(FirstHit(*one), "near 3.50");
}

TEST_F(Caster2DTest, NegativeMaxHitsGivesAnEmptyBuffer) {
    Box("box", 5, 0);
    auto* caster = Make<Raycaster2D>([](Raycaster2D& r) { r.m_settings.maxHits = -3; });
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "maxHits -3"));
    // The box is in the ray's way, so the count of 0 comes from the buffer having no room.
    caster->Cast();
    EXPECT_EQ(caster->hitCount(), 0);
    EXPECT_FALSE(caster->GetHit(0));
}

TEST_F(Caster2DTest, LayerMaskOfTheSettingsIsUsed) {
    Box("box", 5, 0);
    Engine::GameObject::Find("box")->SetLayer(3);
    // The mask has one bit for each layer: layer 3 is matched by 1 << 3 = 8 but not by 1 << 2 = 4,
    // and 0 matches no layer.
    for (auto [mask, hits] : {std::pair{1 << 3, 1}, std::pair{1 << 2, 0}, std::pair{0, 0}}) {
        auto* caster = Make<Circlecaster2D>([m = mask](Circlecaster2D& c) { c.m_settings.layerMask = m; });
        caster->Cast();
        EXPECT_EQ(caster->hitCount(), hits) << mask;
        Engine::Object::DestroyImmediate(caster->gameObject());
    }
}
