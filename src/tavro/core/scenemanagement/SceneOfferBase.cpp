/*
 * Decides whether an offer may take over a scene switch, and redirects the switch to the offer's
 * scene. TryShow checks the scene names, then the interval, the network and the scene list, before
 * it asks OnShow and changes the target through the hooks. When the subclass calls OnComplete, the
 * time is stamped for the next interval and the switch goes on.
 */
#include "tavro/core/scenemanagement/SceneOfferBase.h"

#include <typeinfo>

#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SceneOfferExtension.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro::SceneManagement {

using Utility::EditorBridge;
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

bool SceneOfferBase::IsEmpty() {
    // The list is tested first, so that an offer without scenes never reaches the build lookup,
    // which can log an error.
    if (IsInvalidScenesList(ScenesList())) return true;
    return IsInvalidOfferScene(OfferScene());
}

std::string SceneOfferBase::target_scene() { return SceneLoaderHooks::GetTargetSceneName(); }

bool SceneOfferBase::IsInvalidOfferScene(const std::optional<std::string>& name) const {
    if (!name || name->empty() || *name == "None") return true;
    return !SceneExistInBuild(*name);
}

bool SceneOfferBase::SceneExistInBuild(const std::string& name) const {
    // In the editor outside play mode every name counts as existing, so the build contents matter
    // only in play mode and in players.
    if (EditorBridge::isEditor() && !EditorBridge::isPlaying()) return true;
    if (Engine::SceneManager::CanLoad(name)) return true;
    if (EditorBridge::isEditor())
        TavroDebugExtensions::Error(TavroDebug::SceneLoader, TypeNames::ShortName(typeid(*this)) + ": scene " + name +
                                                                 " in build not found and offer logic is disabled.");
    return false;
}

bool SceneOfferBase::IsDelayShowPassed(const std::string& current_scene) {
    // The comparison is strict: after a completion at 100 with the default interval of 65, the
    // offer is held back at 165 and passes just after it.
    return Engine::Time::time() > last_show_time + Interval(current_scene);
}

bool SceneOfferBase::CanBeShown(const std::string& current_scene) {
    if (Engine::Platform::InternetReachability() == Engine::NetworkReachability::NotReachable) return false;
    const SceneNames* list = ScenesList();
    return list && list->contains(current_scene);
}

float SceneOfferBase::Interval(const std::string& /*current_scene*/) { return default_interval; }

OfferReply SceneOfferBase::OnShow(const std::string& /*current_scene*/) { return OfferReply::ShownNoAds; }

void SceneOfferBase::OnComplete() {
    // Stamped before the switch resumes, so that an offer check made during the resumption already
    // sees the new interval.
    last_show_time = Engine::Time::time();
    SceneOfferExtension::CompleteOffer(*this);
    OnClose();
}

OfferReply SceneOfferBase::OnClose() { return OfferReply::Skipped; }

OfferReply SceneOfferBase::TryShow(const std::string& current_scene, const std::string& target) {
    const std::optional<std::string> offer_scene = OfferScene();
    if (offer_scene && target == *offer_scene) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "You can't call transition to " + *offer_scene +
                                        "! You must configure offer handler in CustomSettings scripts.");
        return OfferReply::Skipped;
    }
    // Leaving the offer scene must not bring up the same offer again.
    if ((offer_scene && current_scene == *offer_scene) || (!allowOnSameScene && current_scene == target))
        return OfferReply::Skipped;
    if (!IsDelayShowPassed(current_scene) || !CanBeShown(current_scene)) return OfferReply::Skipped;
    // OnShow comes after the checks because it may already start the show. A Skipped reply returns
    // before the redirect, so the switch keeps its own target.
    const OfferReply reply = OnShow(current_scene);
    if (reply == OfferReply::Skipped) return reply;
    SceneLoaderHooks::SetTargetScene(offer_scene.value_or(""));
    return reply;
}

}  // namespace Tavro::SceneManagement
