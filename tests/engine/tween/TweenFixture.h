#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace TweenTesting {

// A fresh engine with the tween defaults and frames of a quarter second (exact in binary).
class TweenTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Tweens::Init(false, true, Engine::TweenLogLevel::Default);
        Runner().SetFrameTime(0.25f);
    }
    void TearDown() override {
        Engine::Tweens::Init(false, true, Engine::TweenLogLevel::Default);
        EngineTest::TearDown();
    }
    void Frames(int n) { Runner().RunFrames(n); }

    // Callbacks append their names here.
    std::vector<std::string> events;
    auto Record(std::string name) {
        return [this, name] { events.push_back(name); };
    }
};

}  // namespace TweenTesting
