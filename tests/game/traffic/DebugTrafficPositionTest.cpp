#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/spline/VertexPath.h"
#include "game/traffic/DebugTrafficPosition.h"
#include "game/utils/NumberFormat.h"
#include "support/EngineFixture.h"
#include "support/VectorAsserts.h"

using namespace Engine;
using Game::Scripts::Traffic::DebugTrafficPosition;

namespace {

// A 240 m loop whose first stretch runs 100 m along +Z, a car-sized target box and a block standing on the
// road 50 m along it. The aid moves 2.4 m per frame of 0.1 s: a hundredth of the loop.
class DebugTrafficPositionTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Runner().SetFrameTime(0.1f);
        Application::BuildScope scope;
        auto* car = GameObject::Create("Car");
        auto* body = car->AddComponent<BoxCollider>();
        body->SetSize(Vector3(2.0f, 1.5f, 4.0f));
        auto* block = GameObject::Create("Block");
        block->transform()->SetPosition(Vector3(0.0f, 0.0f, 50.0f));
        block->AddComponent<BoxCollider>()->SetSize(Vector3(3.0f, 3.0f, 3.0f));
        aid = GameObject::Create("Aid")->AddComponent<DebugTrafficPosition>();
        aid->_path = &road;
        aid->_target = car->transform();
        aid->_boxColliders = {body};
        aid->_speed = 24.0f;
    }

    // The texts logged by the aid during the next frame.
    std::vector<std::string> FrameLogs() {
        const size_t before = Log().Entries(LogLevel::Info).size();
        Runner().Step();
        std::vector<std::string> texts;
        const auto entries = Log().Entries(LogLevel::Info);
        for (size_t i = before; i < entries.size(); ++i) texts.push_back(entries[i].message);
        return texts;
    }

    VertexPath road{{{0, 0, 0}, {0, 0, 100}, {20, 0, 100}, {20, 0, 0}}, true};
    DebugTrafficPosition* aid = nullptr;
};

TEST_F(DebugTrafficPositionTest, LogsThePathFractionWhereverTheTargetTouchesNothing) {
    Runner().Step();  // every Start has run; not playing yet
    EXPECT_EQ(aid->_t, 0.0f);
    aid->_isPlaying = true;
    int blocked = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        const std::vector<std::string> logs = FrameLogs();
        const float along = aid->_t * road.Length();
        EXPECT_NEAR(along, 2.4f * static_cast<float>(frame), 1e-3f);
        EXPECT_NEAR(aid->_distance, along, 1e-3f);
        TestSupport::ExpectNear(aid->_target->Position(), road.GetPointAtDistance(along));
        // The 4 m car and the 3 m block meet while their centres are less than 3.5 m apart.
        const bool touching = along > 46.5f && along < 53.5f;
        if (touching) {
            ++blocked;
            EXPECT_TRUE(logs.empty());
        } else {
            EXPECT_EQ(logs, std::vector<std::string>{Game::Scripts::Utils::FormatNumber("{0}", aid->_t)});
        }
    }
    EXPECT_EQ(blocked, 3);  // 48, 50.4, 52.8
}

TEST_F(DebugTrafficPositionTest, TheFractionLoopsAndTheTargetLooksAlongThePath) {
    aid->_isPlaying = true;
    aid->_t = 0.995f;
    Runner().Step();
    EXPECT_NEAR(aid->_t, 0.005f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(aid->_target->Forward(), Vector3(0, 0, 1)), 1.0f, 1e-3f);
}

}  // namespace
