/*
 * Checks when a scene offer agrees to be shown, what showing and completing it ask of the loader,
 * and how the keep-awake variant changes the sleep timeout. TryShow is the entry point: an offer
 * that passes its conditions reaches OnShow, which redirects the transition through the hooks of
 * the fixture's fake loader. Network state, sleep timeout, game clock and build list are global
 * engine state, so the tests set what they depend on before asking an offer.
 */
#include "tavro/core/scenemanagement/SceneOfferBase.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneRegistry.h"
#include "tavro/core/scenemanagement/SceneManagementFixture.h"
#include "tavro/core/scenemanagement/SceneOfferExtension.h"
#include "tavro/core/scenemanagement/SleeplessSceneBaseOffer.h"

namespace {

using Engine::LogLevel;
using Engine::NetworkReachability;
using Engine::Platform;
using Tavro::OfferReply;
using Tavro::SceneNames;
using Tavro::SceneManagement::SceneOfferBase;
using Tavro::SceneManagement::SceneOfferExtension;
using Tavro::SceneManagement::SceneOfferRegistry;
using Tavro::SceneManagement::SleeplessSceneBaseOffer;

// A shop-like offer: shown from the garage, it redirects the switch to the shop scene.
class ShopLikeOffer : public SceneOfferBase {
public:
    int32_t priority() const override { return 52; }
    std::optional<std::string> OfferScene() const override { return offerScene; }
    const SceneNames* ScenesList() const override { return &scenes; }
    // Noting the call before handing on to the base class lets a test tell a refused offer, where
    // `shows` stays empty, from one that got as far as showing.
    OfferReply OnShow(const std::string& current_scene) override {
        shows.push_back(current_scene);
        return SceneOfferBase::OnShow(current_scene);
    }
    void SetLastShowTime(float time) { last_show_time = time; }
    void AllowOnSameScene() { allowOnSameScene = true; }

    std::optional<std::string> offerScene = "ShopScene";
    SceneNames scenes{"Garage"};
    std::vector<std::string> shows;
};

class SceneOfferBaseTest : public TavroTests::SceneManagementTest {
protected:
    // Local network and a running transition to Level_1 are the state in which the offer shows, so
    // a test needs to change only the condition it is about.
    void SetUp() override {
        SceneManagementTest::SetUp();
        Platform::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        BeginTransition("Level_1");
    }

    // A frame of 0.25 s is exact in binary floating point, so adding up frames brings no drift and
    // whole-second times can be hit exactly.
    void RunToGameTime(float seconds) {
        Runner().SetFrameTime(0.25f);
        while (Engine::Time::time() < seconds) Runner().Step();
    }

    ShopLikeOffer offer;
};

TEST_F(SceneOfferBaseTest, AShownOfferRedirectsTheSwitchToItsScene) {
    EXPECT_EQ(offer.TryShow("Garage", "Level_1"), OfferReply::ShownNoAds);
    EXPECT_EQ(offer.shows, (std::vector<std::string>{"Garage"}));
    EXPECT_EQ(loader.redirects, (std::vector<std::string>{"ShopScene"}));
    // The redirect has replaced the fake loader's target, so the base class now reads ShopScene
    // instead of Level_1.
    EXPECT_EQ(SceneOfferBase::target_scene(), "ShopScene");
}

TEST_F(SceneOfferBaseTest, TheOfferIsSkippedWhereItMustNotShow) {
    struct Case {
        const char* name;
        const char* current;
        const char* target;
        NetworkReachability network;
    };
    const Case cases[] = {
        {"from its own scene", "ShopScene", "Level_1", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"to the active scene", "Garage", "Garage", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"from a scene not in its list", "Level_2", "Level_1", NetworkReachability::ReachableViaLocalAreaNetwork},
        {"without network", "Garage", "Level_1", NetworkReachability::NotReachable},
    };
    for (const auto& c : cases) {
        Platform::SetInternetReachability(c.network);
        EXPECT_EQ(offer.TryShow(c.current, c.target), OfferReply::Skipped) << c.name;
    }
    EXPECT_TRUE(offer.shows.empty());
    EXPECT_TRUE(loader.redirects.empty());

    // The same Garage to Garage pair was refused above, so the flag alone makes the difference.
    // The network has to be set again because the last case left it unreachable; carrier data
    // serves as well as a local network.
    offer.AllowOnSameScene();
    Platform::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(offer.TryShow("Garage", "Garage"), OfferReply::ShownNoAds);
}

TEST_F(SceneOfferBaseTest, ASwitchRequestedToTheOfferSceneItselfIsAnError) {
    // Garage is in the offer's list and the network is up, which leaves the requested target as
    // the reason for the refusal.
    EXPECT_EQ(offer.TryShow("Garage", "ShopScene"), OfferReply::Skipped);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Tavro SceneLoader \u25BA You can't call transition to ShopScene! You "
                                                "must configure offer handler in CustomSettings scripts."));
    EXPECT_TRUE(offer.shows.empty());
}

TEST_F(SceneOfferBaseTest, ACompletedOfferWaitsMoreThanItsIntervalBeforeShowingAgain) {
    RunToGameTime(100.0f);
    offer.SetLastShowTime(Engine::Time::time());
    const float completed = Engine::Time::time();
    // The limit itself still counts as waiting: completed at 100 s, the offer is skipped at
    // exactly 165 s and shows one 0.25 s frame later, at 165.25 s. The assertion on the clock
    // makes sure the boundary is really met.
    RunToGameTime(completed + 65.0f);
    ASSERT_FLOAT_EQ(Engine::Time::time(), completed + 65.0f);
    EXPECT_EQ(offer.TryShow("Garage", "Level_1"), OfferReply::Skipped);
    Runner().Step();
    EXPECT_EQ(offer.TryShow("Garage", "Level_1"), OfferReply::ShownNoAds);
}

TEST_F(SceneOfferBaseTest, CompletingResumesTheRunningTransitionOrSwitchesToTheSuspendedScene) {
    // The fixture left `loading` true, so completion is handed to the running transition and no
    // switch is requested. It also restarts the show delay, which is why the delay has not passed
    // straight afterwards.
    offer.OnComplete();
    EXPECT_EQ(loader.completedOffers, (std::vector<Tavro::ISceneOffer*>{&offer}));
    EXPECT_TRUE(loader.switches.empty());
    EXPECT_FALSE(offer.IsDelayShowPassed("Garage"));

    // With no transition left to resume, completing has to request a switch of its own, and the
    // suspended scene tells it where to go.
    loader.loading = false;
    SceneOfferRegistry::suspended_scene = "Level_1";
    SceneOfferExtension::CompleteOffer(offer);
    ASSERT_EQ(loader.switches.size(), 1u);
    EXPECT_EQ(loader.switches[0].first, "Level_1");
    EXPECT_FLOAT_EQ(loader.switches[0].second, -1.0f);
    EXPECT_TRUE(Log().Contains("Complete Offer and continue load: Level_1"));
}

TEST_F(SceneOfferBaseTest, AnOfferIsEmptyWithoutScenesOrWithoutAnOfferSceneInTheBuild) {
    // The build list is shared by the whole process, so the original is kept and put back on the
    // last line. The checks in between are EXPECTs, which do not leave the test early when they
    // fail.
    const auto buildList = Engine::SceneRegistry::BuildList();
    Engine::SceneRegistry::RegisterBuilder("ShopScene", [](Engine::Scene) {});
    auto withShop = buildList;
    withShop.push_back("ShopScene");
    Engine::SceneRegistry::SetBuildList(withShop);

    EXPECT_FALSE(offer.IsEmpty());
    offer.scenes.clear();
    EXPECT_TRUE(offer.IsEmpty());
    // The scene list is filled again first, so that from here on only the offer scene can make the
    // offer empty.
    offer.scenes = {"Garage"};
    for (const char* scene : {"", "None", "MissingScene"}) {
        offer.offerScene = scene;
        EXPECT_TRUE(offer.IsEmpty()) << scene;
    }
    offer.offerScene.reset();
    EXPECT_TRUE(offer.IsEmpty());
    Engine::SceneRegistry::SetBuildList(buildList);
}

// Has scenes but sets no offer scene, and still counts as non-empty below: this base works by side
// effect and needs no scene to redirect to.
class KeepAwakeOffer : public SleeplessSceneBaseOffer {
public:
    const SceneNames* ScenesList() const override { return &scenes; }
    SceneNames scenes{"Level_1"};
};

TEST_F(SceneOfferBaseTest, TheKeepAwakeBaseKeepsItsScenesAwakeAndLetsOthersSleepAfterAMinute) {
    KeepAwakeOffer awake;
    EXPECT_EQ(awake.priority(), 80);
    EXPECT_FALSE(awake.IsEmpty());
    EXPECT_TRUE(awake.IsValid());

    struct Case {
        const char* current;
        const char* target;
        int32_t timeout;
    };
    // The rows run in order on one offer and build on each other: the third expects 60 because the
    // second left it there, and the fourth shows that the current scene need not be in the list.
    // The reply is Skipped throughout, so the switch itself is never held up.
    const Case cases[] = {
        {"Garage", "Level_1", Engine::SleepTimeout::NeverSleep},
        {"Level_1", "Garage", 60},
        {"Garage", "Garage", 60},  // a switch to the active scene changes nothing
        {"Level_2", "Level_1", Engine::SleepTimeout::NeverSleep},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(awake.TryShow(c.current, c.target), OfferReply::Skipped);
        EXPECT_EQ(Platform::GetSleepTimeout(), c.timeout) << c.current << " -> " << c.target;
    }

    awake.scenes.clear();
    EXPECT_TRUE(awake.IsEmpty());
    // NeverSleep is set by hand so that the 60 read below can only come from IsValid, which gives
    // the timeout back when the offer has no scenes left.
    Platform::SetSleepTimeout(Engine::SleepTimeout::NeverSleep);
    EXPECT_FALSE(awake.IsValid());
    EXPECT_EQ(Platform::GetSleepTimeout(), 60);
}

}  // namespace
