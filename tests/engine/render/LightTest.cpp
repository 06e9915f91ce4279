/*
 * Checks the values a Light accepts and the static list of enabled lights. Setters correct bad
 * input without reporting an error, so the tests read the stored value back. The list follows the
 * enabled and active state of the lights and keeps the order in which they joined it.
 */
#include "engine/render/Light.h"

#include <cmath>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using Engine::Light;

namespace {

class LightTest : public TestSupport::EngineTest {
protected:
    static Light* Make(const char* name) { return Engine::GameObject::Create(name)->AddComponent<Light>(); }
};

}  // namespace

TEST_F(LightTest, KeepsItsStateAndRefusesNegativeIntensityAndRange) {
    Light* light = Make("Lamp");
    // These four are the defaults of a newly added light.
    EXPECT_EQ(light->Type(), Engine::LightType::Point);
    EXPECT_EQ(light->Shadows(), Engine::LightShadows::None);
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
    EXPECT_FLOAT_EQ(light->Range(), 10.0f);
    light->SetType(Engine::LightType::Spot);
    light->SetColor(Engine::Color::Red());
    light->SetShadows(Engine::LightShadows::Soft);
    light->SetIntensity(2.5f);
    light->SetRange(4.0f);
    EXPECT_EQ(light->Type(), Engine::LightType::Spot);
    EXPECT_EQ(light->Color().g, 0.0f);
    EXPECT_EQ(light->Shadows(), Engine::LightShadows::Soft);
    EXPECT_FLOAT_EQ(light->Intensity(), 2.5f);
    EXPECT_FLOAT_EQ(light->Range(), 4.0f);
    light->SetIntensity(-1.0f);
    // NaN has to be caught as well as negative numbers; a plain test for less than 0 is false for
    // it.
    light->SetRange(std::nanf(""));
    EXPECT_EQ(light->Intensity(), 0.0f);
    EXPECT_EQ(light->Range(), 0.0f);
}

TEST_F(LightTest, ListsTheEnabledLightsInTheOrderTheyWereEnabled) {
    Light* a = Make("A");
    Light* b = Make("B");
    Light* c = Make("C");
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{a, b, c}));
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{c}));
    b->gameObject()->SetActive(true);
    a->SetEnabled(true);
    // Coming back puts a light at the end, not in its old place: "C" never left, "B" returned
    // first and "A" after it.
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{c, b, a}));
    Engine::Object::DestroyImmediate(c->gameObject());
    EXPECT_EQ(Light::AllLights(), (std::vector<Light*>{b, a}));
    EXPECT_EQ(Light::AllLightsCount(), 2);
}

TEST_F(LightTest, TheSpotAngleStaysAConeTheShadersCanDraw) {
    struct Case { float set; float expected; };
    // Angles are held between 1 and 179 degrees, so 0 becomes 1 and 180 becomes 179. NaN has no
    // nearest limit and leaves the light at its 30.
    for (Case c : {Case{45.0f, 45.0f}, Case{0.0f, 1.0f}, Case{-10.0f, 1.0f}, Case{180.0f, 179.0f},
                   Case{std::nanf(""), 30.0f}}) {
        SCOPED_TRACE(c.set);
        // A new light in each round, so every case starts from the default angle.
        Light* light = Make("Spot");
        EXPECT_FLOAT_EQ(light->SpotAngle(), 30.0f);
        light->SetSpotAngle(c.set);
        EXPECT_FLOAT_EQ(light->SpotAngle(), c.expected);
    }
}
