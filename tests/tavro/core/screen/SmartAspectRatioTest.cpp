/*
 * Checks how a camera's orthographic size is adapted to the shape of the screen. The adapter
 * compares the screen's aspect with a list of entries, takes the fraction of the one chosen, and
 * works out the size from it as it wakes. The screen therefore has to be set before the adapter is
 * created.
 */
#include "tavro/core/screen/SmartAspectRatio.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tavro/core/screen/ScreenLayoutFixture.h"

namespace {

using Tavro::SmartAspectRatio;
using Aspect = Tavro::SmartAspectRatio::Aspect;

class SmartAspectRatioTest : public TavroTests::ScreenLayoutTest {
protected:
    // A camera of half height 5 with the component, woken as a template's would be.
    SmartAspectRatio* MakeAdapter(std::optional<std::vector<Aspect>> aspects = std::nullopt) {
        // The camera is added while the object is still inactive, so the adapter finds it on
        // waking although it was added first.
        return Create<SmartAspectRatio>("Main Camera", [&](SmartAspectRatio& s) {
            auto* camera = s.gameObject()->AddComponent<Engine::Camera>();
            camera->SetOrthographic(true);
            camera->SetOrthographicSize(5.0f);
            if (aspects) s.aspects = *aspects;
        });
    }
};

TEST_F(SmartAspectRatioTest, AdaptsTheOrthographicSizeByScreen) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::optional<std::vector<Aspect>> aspects;
        float size;
        bool stays;
    };
    // With fraction 1 the size is 5 * (16 / 9) divided by the mean of 16 / 9 and the screen's
    // aspect: for 2340 x 1080 that is 8.88889 / 1.97222 = 4.50704. In the last row the second
    // entry's fraction 1 gives 6.12440, where the first entry's 2 would give 7.90.
    const Case cases[] = {
        {"default aspect", 1920, 1080, std::nullopt, 5.0f, true},
        {"13:6 (2.17 > 2.16), fraction 1", 2340, 1080, std::nullopt, 4.50704f, false},
        {"4:3 (1.33 equals 1.33), fraction 1", 1024, 768, std::nullopt, 5.71429f, false},
        {"portrait: 16:9 (1.78 > 1.77), fraction 0", 1080, 1920, std::nullopt, 5.0f, false},
        {"16:9 truncated to 1.77 equals 1.77, fraction 0", 1770, 1000, std::nullopt, 5.0f, false},
        {"below every entry", 1125, 1000, std::nullopt, 5.0f, false},
        // 1.125 rounds half to even: 1.12 does not reach 1.13.
        {"half to even", 1125, 1000, std::vector<Aspect>{{113, 100, 2.0f}, {1, 1, 1.0f}}, 6.12440f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetScreen(c.width, c.height);
        auto* camera = MakeAdapter(c.aspects)->GetComponent<Engine::Camera>();
        Runner().RunFrames(1);
        EXPECT_NEAR(camera->OrthographicSize(), c.size, 1e-4f);
        // Rows with fraction 0 keep size 5 just as the default aspect does, so only the adapter's
        // removal tells them apart.
        EXPECT_EQ(camera->GetComponent<SmartAspectRatio>() != nullptr, c.stays);
        Engine::Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(SmartAspectRatioTest, AnAspectWithNoHeightCountsAsFarBelowEveryScreen) {
    // 1920 x 1200: 1.6; the first entry is chosen, with fraction 2: 5 * (16 / 9) / 1.6.
    for (int32_t x : {1, 0, -1}) {
        SCOPED_TRACE(x);
        SetScreen(1920, 1200);
        // Plain division would make these heights of zero infinite, undefined or negative
        // infinite. The second entry would give 5.26316, so the expected size shows that the first
        // was taken.
        auto* camera = MakeAdapter(std::vector<Aspect>{{x, 0, 2.0f}, {1, 1, 1.0f}})->GetComponent<Engine::Camera>();
        // No frame has run, so the size is already set on waking.
        EXPECT_NEAR(camera->OrthographicSize(), 5.55556f, 1e-4f);
        Engine::Object::DestroyImmediate(camera->gameObject());
    }
}

TEST_F(SmartAspectRatioTest, SizeForAspectMovesBetweenKeptHeightAndKeptWidth) {
    struct Case {
        float fraction, size;
    };
    // Fraction 0 keeps the height and 2 keeps the width, 5 * (16 / 9) / (4 / 3) = 6.66667.
    // Fraction 1 divides by the mean of the two aspects instead.
    for (Case c : {Case{0.0f, 5.0f}, Case{1.0f, 5.71429f}, Case{2.0f, 6.66667f}}) {
        EXPECT_NEAR(SmartAspectRatio::SizeForAspect(5.0f, 4.0f / 3.0f, c.fraction, 16.0f / 9.0f), c.size, 1e-4f)
            << c.fraction;
    }
}

// Reads the camera's size when it wakes, beside the adapter.
class SizeReader : public Engine::Behaviour {
public:
    float seen = 0.0f;
    void Awake() override { seen = GetComponent<Engine::Camera>()->OrthographicSize(); }
};

TEST_F(SmartAspectRatioTest, AdaptsBeforeComponentsOfDefaultOrderWake) {
    SetScreen(2340, 1080);
    auto* go = Engine::GameObject::Create("Pair");
    go->SetActive(false);
    // The reader is added before the adapter, so waking in order of addition would show it the
    // unadapted size.
    auto* reader = go->AddComponent<SizeReader>();
    go->AddComponent<Engine::Camera>()->SetOrthographic(true);
    go->AddComponent<SmartAspectRatio>();
    go->SetActive(true);
    EXPECT_NEAR(reader->seen, 4.50704f, 1e-4f);
}

}  // namespace
