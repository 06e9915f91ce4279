/*
 * Keeps the list of scene offers and asks them during a transition whether one of them takes over.
 * The list is built from the marked classes on first need and sorted again after each later
 * addition, and CheckAllOffers relies on that order. It records the outcome in suspended_scene,
 * which is read to resume the switch, and in previous_scene. An exception thrown while an offer is
 * created or asked is logged, and the next offer gets its turn.
 */
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "tavro/core/scenemanagement/InitializeSceneOfferAttribute.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"

namespace Tavro::SceneManagement {

using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

// A failing offer counts as one without an offer scene.
std::optional<std::string> OfferSceneOf(const ISceneOffer& offer) {
    try {
        return offer.OfferScene();
    } catch (...) {
        TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "offer scene", std::current_exception());
        return std::nullopt;
    }
}

}  // namespace

void SceneOfferRegistry::EnsureOffers() {
    if (!offers_list) InitializeSceneOffers();
}

void SceneOfferRegistry::InitializeSceneOffers() {
    // The list exists before any offer is made, so that an offer registering itself finds it.
    offers_list.emplace();
    offers_list->reserve(4);
    for (const auto& create : InitializeSceneOfferAttribute::MarkedClasses()) {
        // Each class is tried on its own, so one that throws does not keep the others from being
        // created.
        try {
            std::shared_ptr<ISceneOffer> offer = create();
            // Emptiness is judged at creation: an offer that is empty now is dropped and comes in
            // later only through AddOffer.
            if (offer && !offer->IsEmpty()) offers_list->push_back(std::move(offer));
        } catch (...) {
            TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "create offer", std::current_exception());
        }
    }
    if (!offers_list->empty()) Sort();
    TavroDebugExtensions::Log(TavroDebug::SceneLoader,
                              "Initialize Scene Offers count: " + std::to_string(offers_list->size()));
}

void SceneOfferRegistry::AddOffer(std::shared_ptr<ISceneOffer> offer) {
    if (!offer || offer->IsEmpty()) return;
    EnsureOffers();
    // Checked after EnsureOffers, because the discovery may itself have registered this offer.
    // Offers are compared by address, so two objects of the same class both get in.
    if (IsRegistered(offer.get())) return;
    offers_list->push_back(offer);
    Sort();
    LogOffer("Add Scene Offer: ", *offer);
}

void SceneOfferRegistry::RemoveOffer(const ISceneOffer* offer) {
    if (!offer || !offers_list) return;
    // Logged before the erase, since the list may hold the last reference to the offer.
    LogOffer("Remove Scene Offer: ", *offer);
    Erase(offer);
}

void SceneOfferRegistry::Erase(const ISceneOffer* offer) {
    auto it = std::find_if(offers_list->begin(), offers_list->end(),
                           [&](const std::shared_ptr<ISceneOffer>& o) { return o.get() == offer; });
    if (it != offers_list->end()) offers_list->erase(it);
}

OfferReply SceneOfferRegistry::CheckAllOffers(const std::string& current_scene, const std::string& target_scene) {
    EnsureOffers();
    if (offers_list->empty()) {
        TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Check Scene Offers skipped, offers not found");
        UpdatePreviousScene(current_scene);
        return OfferReply::Skipped;
    }
    TavroDebugExtensions::Log(TavroDebug::SceneLoader,
                              "Check Scene Offers found: " + std::to_string(offers_list->size()));
    // Offers may register or remove offers while they are asked: walk a copy, skipping those gone meanwhile.
    const OfferList asked = *offers_list;
    // The list is ascending, so the walk starts at the back: priorities 1, 5 and 9 are asked as 9,
    // 5, 1. The sort is stable, so among equal priorities the one added last is asked first.
    for (auto it = asked.rbegin(); it != asked.rend(); ++it) {
        // The copy shares ownership, so this reference stays valid even when the offer is removed
        // from the list during its own TryShow.
        ISceneOffer& offer = **it;
        if (!IsRegistered(&offer)) continue;
        OfferReply reply = OfferReply::Skipped;
        try {
            if (!offer.IsValid()) {
                LogOffer("Check Scene Offers removed invalid: ", offer);
                Erase(&offer);
                continue;
            }
            reply = offer.TryShow(current_scene, target_scene);
        } catch (...) {
            TavroDebugExtensions::Exception(TavroDebug::SceneLoader, "offer", std::current_exception());
            reply = OfferReply::Skipped;
        }
        if (reply == OfferReply::ShownNoAds) {
            TavroDebugExtensions::Log(TavroDebug::SceneLoader, "Scene Offer redirect to " +
                                                                   SceneLoaderHooks::GetTargetSceneName() + ": " +
                                                                   Describe(offer));
            // The name passed in by the caller is kept, because the offer has redirected the
            // transition's own target. A completion with no transition running switches to this
            // name.
            suspended_scene = target_scene;
            UpdatePreviousScene(current_scene);
            return reply;
        }
        if (reply == OfferReply::ShowWithAds) {
            // No scene stands in here, so a name left by an earlier offer is cleared and cannot be
            // resumed by mistake.
            suspended_scene.reset();
            LogOffer("Scene Offer Shown with Ads: ", offer);
            UpdatePreviousScene(current_scene);
            return reply;
        }
    }
    suspended_scene.reset();
    UpdatePreviousScene(current_scene);
    TavroDebugExtensions::Log(TavroDebug::SceneLoader, "All Offers are checked and skipped");
    return OfferReply::Skipped;
}

void SceneOfferRegistry::ResetForTests() {
    // The list becomes absent rather than empty, which is what makes EnsureOffers run the
    // discovery again.
    offers_list.reset();
    suspended_scene.reset();
    previous_scene = "None";
}

void SceneOfferRegistry::Sort() {
    std::stable_sort(offers_list->begin(), offers_list->end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
}

bool SceneOfferRegistry::IsRegistered(const ISceneOffer* offer) {
    // An absent list means not registered; asking does not start the discovery.
    return offers_list && std::any_of(offers_list->begin(), offers_list->end(),
                                      [&](const std::shared_ptr<ISceneOffer>& o) { return o.get() == offer; });
}

void SceneOfferRegistry::UpdatePreviousScene(const std::string& current_scene) {
    // Needs the list to exist, which CheckAllOffers ensures first. Going from Menu through an
    // offer scene Promo to Level, the check made in Promo returns early and previous_scene stays
    // Menu.
    for (const auto& offer : *offers_list)
        if (OfferSceneOf(*offer) == current_scene) return;
    previous_scene = current_scene;
}

std::string SceneOfferRegistry::Describe(const ISceneOffer& offer) {
    // typeid on a reference to a polymorphic object gives its dynamic class, so the log names the
    // concrete offer.
    return TypeNames::ShortName(typeid(offer)) + ":" + OfferSceneOf(offer).value_or("");
}

}  // namespace Tavro::SceneManagement
