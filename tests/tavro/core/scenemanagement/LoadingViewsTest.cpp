/*
 * Checks the views that show scene loading progress as a filled image, a percent text and a
 * stretched bar. All three sit on one object and listen to the same static progress change of the
 * scene loader, so a single call has to move them together. Enabling a view clears what it shows,
 * and the next change fills it again.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tavro/core/scenemanagement/LoadingIndicator.h"
#include "tavro/core/scenemanagement/LoadingPercent.h"
#include "tavro/core/scenemanagement/LoadingProgressRect.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/support/SceneSwitchFixture.h"

namespace {

using Tavro::SceneManagement::LoadingIndicator;
using Tavro::SceneManagement::LoadingPercent;
using Tavro::SceneManagement::LoadingProgressRect;
using Tavro::SceneManagement::SceneLoaderBase;

class LoadingViewsTest : public TavroTests::SceneLoaderTest {};

TEST_F(LoadingViewsTest, PercentHasOneDecimalAndTheInvariantPattern) {
    struct Case {
        float progress;
        const char* text;
    };
    for (const Case& c : {Case{0.425f, "42.5 %"}, Case{0.0f, "0.0 %"}, Case{0.01f, "1.0 %"}, Case{0.95f, "95.0 %"},
                          Case{1.0f, "100.0 %"}})
        EXPECT_EQ(LoadingPercent::Format(c.progress), c.text) << c.progress;
}

TEST_F(LoadingViewsTest, ViewsTakeTheirPartsResetWhenEnabledAndFollowTheProgressOnlyWhileEnabled) {
    auto* root = Engine::UI::CreateObject("Loading");
    auto* image = root->gameObject()->AddComponent<Engine::Image>();
    // Image and text are added before the views, which pick up their parts from the same object
    // when they are added.
    auto* text = root->gameObject()->AddComponent<Engine::Text>();
    // Leftover text shows that the percent view really clears its field on being enabled.
    text->SetText("stale");
    auto* indicator = root->gameObject()->AddComponent<LoadingIndicator>();
    auto* percent = root->gameObject()->AddComponent<LoadingPercent>();
    auto* bar = root->gameObject()->AddComponent<LoadingProgressRect>();
    EXPECT_EQ(indicator->indicator.Get(), image);
    EXPECT_EQ(percent->percent_field.Get(), text);
    EXPECT_EQ(bar->transform.Get(), root);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_FLOAT_EQ(root->AnchorMax().x, 0.0f);
    // The bar grows through the horizontal anchor only, and the vertical one stays at 1.
    EXPECT_FLOAT_EQ(root->AnchorMax().y, 1.0f);

    SceneLoaderBase::ChangeLoadProgress(0.425f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.425f);
    EXPECT_EQ(text->GetText(), "42.5 %");
    EXPECT_FLOAT_EQ(root->AnchorMax().x, 0.425f);

    root->gameObject()->SetActive(false);
    // The inactive percent view misses this value: its text stays at 42.5 %.
    SceneLoaderBase::ChangeLoadProgress(0.9f);
    EXPECT_EQ(text->GetText(), "42.5 %");
    root->gameObject()->SetActive(true);
    // Enabling neither restores 42.5 % nor catches up with 0.9, so the field is empty until the
    // next change.
    EXPECT_EQ(text->GetText(), "");
    SceneLoaderBase::ChangeLoadProgress(1.0f);
    EXPECT_EQ(text->GetText(), "100.0 %");
    EXPECT_FLOAT_EQ(root->AnchorMax().x, 1.0f);
}

}  // namespace
