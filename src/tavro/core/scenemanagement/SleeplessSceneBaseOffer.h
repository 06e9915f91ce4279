#pragma once
#include <optional>
#include <string>

#include "tavro/core/scenemanagement/ISceneOffer.h"

namespace Tavro::SceneManagement {

// Keeps the screen awake in the scenes of its list and lets it sleep after 60 seconds elsewhere.
class SleeplessSceneBaseOffer : public ISceneOffer {
public:
    static constexpr int32_t sleep_timeout_seconds = 60;

    // With IsNeverSleepScreen the screen is set to never sleep and the offer reports itself empty.
    bool IsEmpty() override;
    bool IsValid() override;
    int32_t priority() const override { return 80; }
    // Sets the sleep timeout for the target; always Skipped.
    OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
    std::optional<std::string> OfferScene() const override { return std::nullopt; }

    virtual bool IsNeverSleepScreen() const { return false; }
    virtual bool IsNotSleep(const std::string& target_scene) const;

    // Never sleep when true, 60 seconds when false.
    static void SetNeverSleep(bool never_sleep);
    static void SetSleepTimeout(bool never_sleep);
};

}  // namespace Tavro::SceneManagement
