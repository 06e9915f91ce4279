/*
 * Checks how the registry collects scene offers, orders them and asks them during a transition.
 * Offers come in by AddOffer or by marking a class, and marked classes are instantiated once, when
 * the list is first needed. CheckAllOffers then walks from the highest priority down, stops at the
 * first offer shown, and keeps the suspended and previous scene names up to date. The list is
 * static and has no value until discovery has run, which differs from being empty.
 */
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavro/core/scenemanagement/InitializeSceneOfferAttribute.h"
#include "tavro/core/scenemanagement/SceneManagementFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::ISceneOffer;
using Tavro::OfferReply;
using Tavro::SceneNames;
using Tavro::SceneManagement::SceneOfferRegistration;
using Tavro::SceneManagement::SceneOfferRegistry;

// Records the priority of every offer asked, in order.
class ScriptedOffer : public ISceneOffer {
public:
    ScriptedOffer(int32_t priority, std::vector<int32_t>& asked) : m_priority(priority), m_asked(asked) {}

    bool IsEmpty() override { return false; }
    bool IsValid() override { return valid; }
    int32_t priority() const override { return m_priority; }
    OfferReply TryShow(const std::string& /*current*/, const std::string& /*target*/) override {
        // Recorded before the throw, so a failing offer still appears among those asked.
        m_asked.push_back(m_priority);
        if (throws) throw std::runtime_error("offer broke");
        // Redirects through the loader hook, as a real offer would. Without an offer scene the
        // reply is the same but the target stays as it was.
        if (reply == OfferReply::ShownNoAds && offerScene)
            Tavro::SceneManagement::SceneLoaderHooks::SetTargetScene(*offerScene);
        return reply;
    }
    const SceneNames* ScenesList() const override { return nullptr; }
    std::optional<std::string> OfferScene() const override { return offerScene; }

    OfferReply reply = OfferReply::Skipped;
    bool throws = false;
    bool valid = true;
    std::optional<std::string> offerScene;

private:
    int32_t m_priority;
    // Held by reference, so the vector must outlive the offer. Offers made by the fixture write to
    // its own vector, and the registry is reset in TearDown before that vector goes away.
    std::vector<int32_t>& m_asked;
};

class SceneOfferRegistryTest : public TavroTests::SceneManagementTest {
protected:
    std::shared_ptr<ScriptedOffer> Add(int32_t priority) {
        auto offer = std::make_shared<ScriptedOffer>(priority, asked);
        SceneOfferRegistry::AddOffer(offer);
        return offer;
    }

    // Dereferences the optional list, so something must have created it first, such as Add or
    // CheckAllOffers. The result is in stored order, lowest priority first, the reverse of the
    // order in which offers are asked.
    std::vector<int32_t> Registered() const {
        std::vector<int32_t> priorities;
        for (const auto& offer : *SceneOfferRegistry::offers_list) priorities.push_back(offer->priority());
        return priorities;
    }

    std::vector<int32_t> asked;
};

TEST_F(SceneOfferRegistryTest, OffersAreAskedFromTheHighestPriorityDownUntilOneWasShown) {
    struct Case {
        const char* name;
        std::map<int32_t, OfferReply> replies;
        int32_t throwing;
        std::vector<int32_t> asked;
        OfferReply reply;
        std::optional<std::string> suspended;
        const char* log;
    };
    // A `throwing` value of 0 means that no offer fails, since none is added with priority 0. In
    // the last case 52 throws, so the walk goes on to 40, which is shown and ends it before -200
    // and -300.
    const Case cases[] = {
        {"all skip", {}, 0, {500, 52, 40, -200, -300}, OfferReply::Skipped, std::nullopt,
         "All Offers are checked and skipped"},
        {"shown without ads", {{52, OfferReply::ShownNoAds}}, 0, {500, 52}, OfferReply::ShownNoAds, "Level_1",
         "Scene Offer redirect to ShopScene: ScriptedOffer:ShopScene"},
        {"shown with ads", {{-200, OfferReply::ShowWithAds}}, 0, {500, 52, 40, -200}, OfferReply::ShowWithAds,
         std::nullopt, "Scene Offer Shown with Ads: ScriptedOffer:"},
        {"a failing offer counts as skipped", {{40, OfferReply::ShownNoAds}}, 52, {500, 52, 40},
         OfferReply::ShownNoAds, "Level_1", "Scene Offer redirect to Level_1: ScriptedOffer:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so offers, log and the asked list are cleared first. The
        // transition is begun again as well, because the ShopScene redirect of the second case has
        // overwritten the fake loader's target.
        ResetSceneManagement();
        Log().Clear();
        asked.clear();
        BeginTransition("Level_1");
        // A leftover value shows that the check clears or replaces the suspended scene itself,
        // whatever the outcome.
        SceneOfferRegistry::suspended_scene = "stale";
        // Added out of order, so the order of asking can only come from the priorities.
        for (int32_t priority : {40, -300, 500, -200, 52}) {
            auto offer = Add(priority);
            if (auto it = c.replies.find(priority); it != c.replies.end()) offer->reply = it->second;
            offer->throws = priority == c.throwing;
            if (priority == 52) offer->offerScene = "ShopScene";
        }

        EXPECT_EQ(SceneOfferRegistry::CheckAllOffers("Garage", "Level_1"), c.reply);
        EXPECT_EQ(asked, c.asked);
        // A scene is suspended only by ShownNoAds, and it is the scene first requested: Level_1 in
        // the second case, although the loader's target is ShopScene by then.
        EXPECT_EQ(SceneOfferRegistry::GetSuspendedSceneName(), c.suspended);
        EXPECT_TRUE(Log().Contains(c.log)) << c.log;
        EXPECT_TRUE(Log().Contains("Check Scene Offers found: 5"));
        EXPECT_EQ(Log().Count(LogLevel::Exception), c.throwing ? 1u : 0u);
        if (c.throwing) {
            EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Tavro SceneLoader \u25BA offer"));
        }
    }
}

TEST_F(SceneOfferRegistryTest, RegistrationKeepsPriorityOrderAndRefusesDuplicatesAndEmptyOffers) {
    auto low = Add(-300);
    Add(500);
    Add(40);
    // The same object again and then a null pointer: five calls to add leave three offers in the
    // list.
    SceneOfferRegistry::AddOffer(low);
    SceneOfferRegistry::AddOffer(nullptr);
    EXPECT_EQ(Registered(), (std::vector<int32_t>{-300, 40, 500}));
    EXPECT_TRUE(Log().Contains("Add Scene Offer: ScriptedOffer:"));

    // Removal goes by the object's address; `low` still owns the offer, so the pointer stays valid
    // after the registry lets go of it.
    SceneOfferRegistry::RemoveOffer(low.get());
    EXPECT_EQ(Registered(), (std::vector<int32_t>{40, 500}));
    EXPECT_TRUE(Log().Contains("Remove Scene Offer: ScriptedOffer:"));
    // Removal by type takes out both remaining offers in one call.
    SceneOfferRegistry::RemoveOffers<ScriptedOffer>();
    EXPECT_TRUE(Registered().empty());
}

TEST_F(SceneOfferRegistryTest, AnInvalidOfferIsDroppedWhenMetAndNotAsked) {
    Add(100);
    // Placed between two valid offers, so the walk has to survive a removal at its current
    // position: 100 is asked, 50 is dropped and 10 is still asked.
    auto invalid = Add(50);
    invalid->valid = false;
    Add(10);
    EXPECT_EQ(SceneOfferRegistry::CheckAllOffers("Garage", "Level_1"), OfferReply::Skipped);
    EXPECT_EQ(asked, (std::vector<int32_t>{100, 10}));
    EXPECT_EQ(Registered(), (std::vector<int32_t>{10, 100}));
    EXPECT_TRUE(Log().Contains("Check Scene Offers removed invalid: ScriptedOffer:"));
}

TEST_F(SceneOfferRegistryTest, ThePreviousSceneIsTheLastSceneLeftThatWasNotAnOfferScene) {
    EXPECT_EQ(SceneOfferRegistry::GetPreviousSceneName(), "None");
    // The scene being left is recorded even when there is no offer to ask.
    EXPECT_EQ(SceneOfferRegistry::CheckAllOffers("Garage", "Level_1"), OfferReply::Skipped);
    EXPECT_TRUE(Log().Contains("Check Scene Offers skipped, offers not found"));
    EXPECT_EQ(SceneOfferRegistry::GetPreviousSceneName(), "Garage");

    // Once an offer names ShopScene as its scene, leaving ShopScene no longer counts, so Garage
    // stays the previous scene until Level_1 is left.
    Add(52)->offerScene = "ShopScene";
    SceneOfferRegistry::CheckAllOffers("ShopScene", "Level_1");
    EXPECT_EQ(SceneOfferRegistry::GetPreviousSceneName(), "Garage");
    SceneOfferRegistry::CheckAllOffers("Level_1", "Garage");
    EXPECT_EQ(SceneOfferRegistry::GetPreviousSceneName(), "Level_1");
}

// Marked classes for the discovery test; each counts its instances.
struct CountedOffer : ScriptedOffer {
    // Marked classes are created without arguments, so the vector the base class needs cannot be
    // passed in from a fixture and has to be static.
    static inline std::vector<int32_t> sink;
    static inline int32_t made = 0;
    CountedOffer() : ScriptedOffer(7, sink) { ++made; }
};
// Whether it is empty can be asked only of an existing object, so it is constructed once and then
// dropped: `made` reaches 1 but the registry never holds it.
struct EmptyMarkedOffer : ScriptedOffer {
    static inline int32_t made = 0;
    EmptyMarkedOffer() : ScriptedOffer(8, CountedOffer::sink) { ++made; }
    bool IsEmpty() override { return true; }
};
// Fails during construction, to show that one class that cannot be created does not keep the
// others from being registered.
struct BrokenMarkedOffer : ScriptedOffer {
    BrokenMarkedOffer() : ScriptedOffer(9, CountedOffer::sink) { throw std::runtime_error("cannot make offer"); }
};

TEST_F(SceneOfferRegistryTest, MarkedOffersAreCreatedOnceAtTheFirstNeedAndEmptyOnesAreDropped) {
    // The counters are static and keep their values if the test runs again in the same process.
    CountedOffer::made = 0;
    EmptyMarkedOffer::made = 0;
    SceneOfferRegistration<BrokenMarkedOffer> broken;
    SceneOfferRegistration<CountedOffer> counted;
    SceneOfferRegistration<CountedOffer> again;  // a class is marked once
    SceneOfferRegistration<EmptyMarkedOffer> empty;

    // Removing needs no list, so neither call may start discovery: the list still has no value and
    // nothing has been constructed.
    SceneOfferRegistry::RemoveOffer(nullptr);
    SceneOfferRegistry::RemoveOffers<CountedOffer>();
    EXPECT_FALSE(SceneOfferRegistry::offers_list.has_value());
    EXPECT_EQ(CountedOffer::made, 0);

    SceneOfferRegistry::CheckAllOffers("InitScene", "Garage");
    EXPECT_EQ(CountedOffer::made, 1);
    EXPECT_EQ(EmptyMarkedOffer::made, 1);
    EXPECT_NE(SceneOfferRegistry::FindOffer<CountedOffer>(), nullptr);
    EXPECT_EQ(SceneOfferRegistry::FindOffer<EmptyMarkedOffer>(), nullptr);
    // Three different classes are marked; one throws and one is empty, which leaves a count of 1.
    EXPECT_TRUE(Log().Contains("Initialize Scene Offers count: 1"));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Tavro SceneLoader \u25BA create offer"));

    // Neither another check nor an added offer may repeat discovery. The exception count staying
    // at 1 shows that the broken class is not tried again either.
    SceneOfferRegistry::CheckAllOffers("Garage", "Level_1");
    Add(3);
    EXPECT_EQ(CountedOffer::made, 1);
    EXPECT_EQ(EmptyMarkedOffer::made, 1);
    EXPECT_EQ(Log().Count(LogLevel::Exception), 1u);
}

TEST_F(SceneOfferRegistryTest, FindingAnUnregisteredTypeGivesNoneAfterDiscovery) {
    // The lookup itself runs discovery, so the list afterwards has a value with no entries:
    // searched and nothing found, as opposed to not searched yet.
    EXPECT_EQ(SceneOfferRegistry::FindOffer<CountedOffer>(), nullptr);
    ASSERT_TRUE(SceneOfferRegistry::offers_list.has_value());
    EXPECT_TRUE(SceneOfferRegistry::offers_list->empty());
}

}  // namespace
