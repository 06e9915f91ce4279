/*
 * Exercises the base behaviour of loadable tasks: queueing, immediate start, ties to scenes,
 * abandoning, and the helpers for byte texts and addresses. A driven task counts its loader runs
 * and ends only when released, so the tests can look at the state between start and completion.
 * The pending list and the offer registry are shared static state. A task tied to scenes sits in
 * the registry until a switch to one of them moves it into the pending list, whose wait then runs
 * it.
 */
#include "tavro/core/scenemanagement/LoadableObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "tavro/core/scenemanagement/SceneManagementFixture.h"
#include "tavro/core/scenemanagement/TestLoadables.h"
#include "tavro/core/services/CoroutineHandler.h"

namespace {

using Engine::LogLevel;
using Tavro::LoadableObject;
using Tavro::SceneManagement::PendingLoadables;
using Tavro::SceneManagement::SceneOfferRegistry;
using TavroTests::DrivenTask;

class LoadableObjectTest : public TavroTests::SceneManagementTest {
protected:
    // Compares pointers, so another task with the same identifier does not count as this one.
    static bool IsPending(const std::shared_ptr<Tavro::ILoadable>& task) {
        for (const auto& entry : PendingLoadables::loaddable_list)
            if (entry == task) return true;
        return false;
    }
};

TEST_F(LoadableObjectTest, ADoneTaskIsRefusedWithAnErrorAndNeverQueued) {
    struct Case {
        const char* call;
        // A pointer to member lets one loop body call both queueing methods, while the name beside
        // it completes the expected error text.
        LoadableObject& (LoadableObject::*queue)();
    };
    const Case cases[] = {
        {"LoadForNextScene", &LoadableObject::LoadForNextScene},
        {"LoadOnZeroScene", &LoadableObject::LoadOnZeroScene},
    };
    for (const auto& c : cases) {
        Log().Clear();
        auto task = std::make_shared<DrivenTask>("done");
        // Dispose is enough to make a task done, so the refusal can be checked without running a
        // loader.
        task->Dispose();
        ((*task).*c.queue)();
        EXPECT_TRUE(PendingLoadables::loaddable_list.empty()) << c.call;
        const std::string error =
            std::string("Tavro SceneLoader \u25BA LoadableObject already loaded, but you try call ") + c.call + "().";
        EXPECT_TRUE(Log().Contains(LogLevel::Error, error)) << c.call;
    }
}

TEST_F(LoadableObjectTest, LoadOnZeroSceneOnlyQueuesInTheBootSceneAndStartsElsewhere) {
    struct Case {
        const char* scene;
        bool started;
    };
    for (const Case& c : {Case{"InitScene", false}, Case{"Garage", true}}) {
        ResetSceneManagement();
        // The scene must be entered before LoadOnZeroScene, which chooses between queueing and
        // starting by the scene active at the call.
        EnterScene(c.scene);
        auto task = std::make_shared<DrivenTask>("text");
        task->LoadOnZeroScene();
        EXPECT_TRUE(IsPending(task)) << c.scene;
        // No frame has run yet, so a count of 1 means the loader starts inside the call itself.
        EXPECT_EQ(task->runs, c.started ? 1 : 0) << c.scene;
        EXPECT_EQ(task->loadMode(), c.started ? LoadableObject::modeLoadAsync : LoadableObject::modeNotLoad) << c.scene;
    }
}

TEST_F(LoadableObjectTest, LoadAsyncRunsTheLoaderOnceAndMarksTheTaskDone) {
    auto task = std::make_shared<DrivenTask>("async");
    // The second call in the chain finds the task already started and leaves its loader alone.
    task->LoadAsync().LoadAsync();
    EXPECT_EQ(task->runs, 1);
    EXPECT_FALSE(task->isDone());
    task->release = true;
    Runner().RunFrames(2);
    EXPECT_TRUE(task->isDone());
    // A done task is not loaded again either, so the count stays at 1.
    task->LoadAsync();
    EXPECT_EQ(task->runs, 1);
}

TEST_F(LoadableObjectTest, ATaskTiedToScenesQueuesItselfBeforeASwitchToOneOfThem) {
    auto task = std::make_shared<DrivenTask>("bundle");
    task->SetNecessaryFor({"Level_1"});
    // Until a matching switch comes, the task is known only as an offer and the pending list stays
    // empty.
    EXPECT_EQ(SceneOfferRegistry::FindOffer<DrivenTask>(), task);
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());

    struct Case {
        const char* current;
        const char* target;
        bool queued;
    };
    // Only the last row enters Level_1 from elsewhere. Level_2 is not in the set, and in the
    // second row the target is already the current scene.
    const Case cases[] = {
        {"Garage", "Level_2", false},
        {"Level_1", "Level_1", false},
        {"Garage", "Level_1", true},
    };
    for (const auto& c : cases) {
        PendingLoadables::loaddable_list.clear();
        // The reply is Skipped in the queueing row too, so only the pending list shows whether the
        // task was taken up.
        EXPECT_EQ(SceneOfferRegistry::CheckAllOffers(c.current, c.target), Tavro::OfferReply::Skipped);
        EXPECT_EQ(IsPending(task), c.queued) << c.current << " -> " << c.target;
    }

    // During a switch to one of the new scenes the task is queued at once and is no longer an offer.
    PendingLoadables::loaddable_list.clear();
    // The transition has to be under way before the scenes are set, because that is what turns the
    // offer into immediate queueing.
    BeginTransition("Level_3");
    task->SetNecessaryFor({"Level_3"});
    EXPECT_TRUE(IsPending(task));
    EXPECT_EQ(SceneOfferRegistry::FindOffer<DrivenTask>(), nullptr);
    ASSERT_NE(task->ScenesList(), nullptr);
    EXPECT_TRUE(task->ScenesList()->contains("Level_3"));
}

TEST_F(LoadableObjectTest, AnEmptySceneSetMeansEveryScene) {
    auto task = std::make_shared<DrivenTask>("everywhere");
    // An empty set is a wildcard here, unlike the null list that remains after ClearNecessaryAll.
    task->SetNecessaryFor({});
    EXPECT_EQ(SceneOfferRegistry::CheckAllOffers("Garage", "Level_5"), Tavro::OfferReply::Skipped);
    EXPECT_TRUE(IsPending(task));
}

TEST_F(LoadableObjectTest, ClearNecessaryAllUnregistersUnqueuesAndAbandonsTheTask) {
    auto task = std::make_shared<DrivenTask>("bundle");
    task->SetNecessaryFor({"Level_1"});
    // Puts the task in both places, registry and pending list, so that the clearing has to remove
    // it from each.
    task->LoadForNextScene();
    task->ClearNecessaryAll();
    EXPECT_EQ(SceneOfferRegistry::FindOffer<DrivenTask>(), nullptr);
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());
    EXPECT_EQ(task->ScenesList(), nullptr);
    // Done becomes true although the loader was never released, so done alone does not mean that
    // the content was loaded.
    EXPECT_TRUE(task->isDone());
    EXPECT_FALSE(task->IsValid());
}

TEST_F(LoadableObjectTest, BytesToStringUsesTheUnitOfTheTotal) {
    struct Case {
        int64_t current;
        int64_t total;
        const char* text;
    };
    // The total picks the unit for both numbers, which are rounded to at most two decimals without
    // trailing zeros. 1572864 of 3145728 is divided by 1048576 and gives 1.5/3 Mb, while 1023 of
    // 1024 is 0.999 Kb and shows as 1. A total of 1000 is below 1024 and stays in bytes.
    const Case cases[] = {
        {512, 1000, "512/1000 b"},
        {0, 1048576, "0/1 Mb"},
        {1572864, 3145728, "1.5/3 Mb"},
        {0, 0, "0/0 b"},
        {1536, 2048, "1.5/2 Kb"},
        {1023, 1024, "1/1 Kb"},
        {128, 1024, "0.12/1 Kb"},  // halves to even
        {384, 1024, "0.38/1 Kb"},
        {1073741824, 3221225472, "1/3 Gb"},
        {1125899906842624, 1125899906842624, "1/1 b"},  // beyond Gb no unit is named
    };
    for (const auto& c : cases) EXPECT_EQ(LoadableObject::BytesToString(c.current, c.total), c.text) << c.current;
}

TEST_F(LoadableObjectTest, TheProgressBytesTextIsThePartOfTheKnownSize) {
    auto task = std::make_shared<DrivenTask>("download");
    task->share = 0.5f;
    // Without a content length there is no total to show, so the text is empty even at half
    // progress.
    EXPECT_EQ(task->GetProgressBytesString(), "");
    task->SetContentLength(3145728);
    EXPECT_EQ(task->GetProgressBytesString(), "1.5/3 Mb");
    // A share above 1 is capped, so the text never names more bytes than the total.
    task->share = 7.0f;
    EXPECT_EQ(task->GetProgressBytesString(), "3/3 Mb");
}

TEST_F(LoadableObjectTest, IsValidURLAcceptsOnlyAbsoluteWellFormedHttpsAddresses) {
    struct Case {
        const char* identifier;
        bool valid;
    };
    const Case cases[] = {
        {"https://cdn.example.com/texts/english.json", true},
        {"HTTPS://cdn.example.com", true},
        {"https://cdn.example.com:443/a?b=c#d", true},
        {"https://user@cdn.example.com/a", true},
        {"https://[::1]:8080/a", true},
        {"http://cdn.example.com/a.json", false},
        {"ftp://cdn.example.com/a", false},
        {"https:/cdn.example.com", false},
        {"https://", false},
        {"https://cdn.example.com:99999/a", false},
        {"https://cdn example.com/a", false},
        {"texts/english", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DrivenTask(c.identifier).IsValidURL(), c.valid) << c.identifier;
}

TEST_F(LoadableObjectTest, AWrappedRoutineRunsOnceWithASawToothProgress) {
    int32_t runs = 0;
    // The counter is passed as a parameter, not captured: a coroutine refers to its lambda's
    // captures through the closure object, while its parameters are kept in its own frame.
    auto routine = [](int32_t& count) -> Engine::Routine {
        ++count;
        co_return;
    };
    auto task = std::make_shared<LoadableObject::LoadableEnumerator>(routine(runs), "wrapped");
    EXPECT_EQ(task->identifier(), "wrapped");
    EXPECT_FLOAT_EQ(task->progress(), 0.0f);
    Runner().SetFrameTime(0.25f);
    Runner().RunFrames(4);  // game time 1 s
    // The progress is not measured but derived from game time at 0.3 per second, so one second
    // gives 0.3.
    EXPECT_NEAR(task->progress(), 0.3f, 1e-5f);
    Runner().RunFrames(12);  // 4 s: 1.2 wraps to 0.2
    EXPECT_NEAR(task->progress(), 0.2f, 1e-5f);

    task->LoadForNextScene();
    // The routine can be consumed only once, so the second queue entry must not start it again.
    task->LoadForNextScene();
    Engine::Routine wait = PendingLoadables::LoadResourcesAction();
    ASSERT_TRUE(wait.Valid());
    auto handle = Tavro::CoroutineHandler::Start(std::move(wait));
    ASSERT_TRUE(Runner().RunUntil([&] { return !handle.IsRunning(); }, 10));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(task->isDone());
}

}  // namespace
