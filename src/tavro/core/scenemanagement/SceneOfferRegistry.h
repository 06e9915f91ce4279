#pragma once
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "tavro/core/TypeNames.h"
#include "tavro/core/scenemanagement/ISceneOffer.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

// The scene loader's registry of scene offers, kept sorted by ascending priority, and the asking while a
// transition has darkened the screen. The marked offer classes are created the first time the registry is
// needed. Main thread only.
class SceneOfferRegistry {
public:
    using OfferList = std::vector<std::shared_ptr<ISceneOffer>>;

    // Runs once, the first time one of the operations below needs the list.
    static void InitializeSceneOffers();
    // Nothing for an empty offer or one registered already.
    static void AddOffer(std::shared_ptr<ISceneOffer> offer);
    // The first equal entry goes.
    static void RemoveOffer(const ISceneOffer* offer);
    // Every registered T goes, from the last to the first.
    template <class T>
    static void RemoveOffers() {
        if (!offers_list) return;
        for (size_t i = offers_list->size(); i-- > 0;) {
            auto* offer = dynamic_cast<T*>((*offers_list)[i].get());
            if (!offer) continue;
            LogOffer("Remove Scene Offer: ", *offer);
            offers_list->erase(offers_list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The first registered T, lowest priority first.
    template <class T>
    static std::shared_ptr<T> FindOffer() {
        EnsureOffers();
        for (const auto& offer : *offers_list)
            if (auto found = std::dynamic_pointer_cast<T>(offer)) return found;
        return nullptr;
    }
    // Asks the offers from the highest priority down until one was shown; a failing offer counts as skipped.
    static OfferReply CheckAllOffers(const std::string& current_scene, const std::string& target_scene);

    static const std::optional<std::string>& GetSuspendedSceneName() { return suspended_scene; }
    static const std::string& GetPreviousSceneName() { return previous_scene; }

    // Forgets the offers (the next need discovers them again) and the scene bookkeeping.
    static void ResetForTests();

    // None until first needed.
    static inline std::optional<OfferList> offers_list;
    // The requested scene while an offer scene stands in for it.
    static inline std::optional<std::string> suspended_scene;
    // The last scene left that was not an offer scene.
    static inline std::string previous_scene = "None";

private:
    static void EnsureOffers();
    static void Sort();
    static bool IsRegistered(const ISceneOffer* offer);
    static void Erase(const ISceneOffer* offer);
    static void UpdatePreviousScene(const std::string& current_scene);
    static std::string Describe(const ISceneOffer& offer);
    static void LogOffer(const std::string& prefix, const ISceneOffer& offer) {
        Utility::TavroDebugExtensions::Log(Utility::TavroDebug::SceneLoader, prefix + Describe(offer));
    }
};

}  // namespace Tavro::SceneManagement
