/*
 * Drives the queue of loadables that a scene switch must wait for, and the coroutine that works
 * through it. Tasks enter a static list, the wait runs them one after another, and progress
 * reaches the fixture's loader as the finished part of the list plus the share of the running
 * task. The tests release or break tasks at chosen frames to see that the wait neither ends too
 * early nor hangs. The remaining tests cover the message shown during a download and the lookup
 * and removal of entries.
 */
#include "tavro/core/scenemanagement/PendingLoadables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "tavro/core/gui/ServiceMessage.h"
#include "tavro/core/scenemanagement/SceneManagementFixture.h"
#include "tavro/core/scenemanagement/TestLoadables.h"
#include "tavro/core/services/CoroutineHandler.h"

namespace {

using Engine::LogLevel;
using Tavro::CoroutineHandler;
using Tavro::SceneManagement::PendingLoadables;
using TavroTests::DrivenTask;
using TavroTests::HollowTask;
using LoadResources = PendingLoadables::LoadResources;

class PendingLoadablesTest : public TavroTests::SceneManagementTest {
protected:
    void SetUp() override {
        SceneManagementTest::SetUp();
        // At 0.05 s per frame, a progress limit of one per second becomes 0.05 per frame, the step
        // that the progress test checks.
        Runner().SetFrameTime(0.05f);
    }

    // The task is only queued here, so a test can still set its share or failure before the wait
    // starts it.
    std::shared_ptr<DrivenTask> Queue(const std::string& id, bool released = false) {
        auto task = std::make_shared<DrivenTask>(id, released);
        PendingLoadables::AddLoadable(task);
        return task;
    }

    // Starts the wait the way a transition does; false when nothing was waiting.
    bool StartWait() {
        Engine::Routine wait = PendingLoadables::LoadResourcesAction();
        if (!wait.Valid()) return false;
        // The routine is handed over by move, so from here on the wait is reached only through the
        // handle.
        handle = CoroutineHandler::Start(std::move(wait));
        return true;
    }

    // The frame limit turns a wait that never ends into a failed check instead of an endless loop.
    bool RunUntilWaitEnds(int maxFrames = 200) {
        return Runner().RunUntil([&] { return !handle.IsRunning(); }, maxFrames);
    }

    static void RegisterMessageTemplate() {
        // The message object is built from a template found by name, so a test that expects the
        // message must register it before the wait starts.
        Engine::Resources::RegisterTemplate(Tavro::ServiceMessage::kTemplateName, [] {
            auto* root = Engine::UI::CreateObject("ServiceMessage");
            auto* agent = root->gameObject()->AddComponent<Tavro::ServiceMessage>();
            agent->message = Engine::UI::CreateObject("Text", root)->gameObject()->AddComponent<Engine::Text>();
            return root->gameObject();
        });
    }

    Engine::RoutineHandle handle;
};

// Counts the layout passes over its object.
struct LayoutPasses : Engine::Behaviour, Engine::ILayoutSelfController {
    // Only the horizontal pass is counted, so one complete layout adds 1 and not 2.
    void SetLayoutHorizontal() override { ++count; }
    void SetLayoutVertical() override {}
    int count = 0;
};

TEST_F(PendingLoadablesTest, ProgressFollowsTheRunningTaskAtMostOnePerSecondAndLandsOnItsShare) {
    // The first two tasks are released from the start, so they finish at once and the progress
    // comes to rest on the third.
    Queue("a", true);
    Queue("b", true);
    auto third = Queue("c");
    third->share = 0.5f;
    auto fourth = Queue("d");
    ASSERT_TRUE(StartWait());

    Runner().RunFrames(30);
    ASSERT_FALSE(loader.progress.empty());
    EXPECT_FLOAT_EQ(loader.progress.back(), 0.625f);  // 2/4 + 0.5/4
    // The fourth task must not start while the third is unfinished: tasks run one at a time in
    // queue order.
    EXPECT_EQ(fourth->runs, 0);
    for (size_t i = 1; i < loader.progress.size(); ++i) {
        EXPECT_GE(loader.progress[i], loader.progress[i - 1]) << i;
        // The small tolerance absorbs float rounding in the difference of two neighbouring values.
        EXPECT_LE(loader.progress[i] - loader.progress[i - 1], 0.05f + 1e-6f) << i;
    }
    // Gradually: 0.625 at 0.05 per frame needs at least 13 updates.
    size_t firstLanding = 0;
    while (loader.progress[firstLanding] < 0.625f) ++firstLanding;
    // 0.625 / 0.05 is 12.5, so the thirteenth value is the earliest that can land, and its index
    // is 12.
    EXPECT_GE(firstLanding, 12u);

    third->release = true;
    fourth->release = true;
    ASSERT_TRUE(RunUntilWaitEnds());
    EXPECT_TRUE(third->isDone());
    EXPECT_TRUE(fourth->isDone());
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());
    EXPECT_TRUE(Log().Contains("Load resources for scene count: 4"));
    EXPECT_TRUE(Log().Contains("Load resources for scene: c"));
    EXPECT_TRUE(Log().Contains("Load resources for scene done!"));
}

TEST_F(PendingLoadablesTest, ATaskQueuedTwiceRunsOnce) {
    auto task = Queue("twice");
    PendingLoadables::AddLoadable(task);
    // Adding does not filter duplicates, so both entries stay in the list and the wait has to cope
    // with the second one.
    ASSERT_EQ(PendingLoadables::loaddable_list.size(), 2u);
    ASSERT_TRUE(StartWait());
    Runner().RunFrames(3);
    task->release = true;
    ASSERT_TRUE(RunUntilWaitEnds());
    EXPECT_EQ(task->runs, 1);
    EXPECT_TRUE(task->isDone());
}

TEST_F(PendingLoadablesTest, TasksThatFailOrEndWithoutBecomingDoneCountAsFinishedAndTheWaitEnds) {
    auto broken = Queue("broken", true);
    broken->fail = true;
    auto hollow = std::make_shared<HollowTask>();
    PendingLoadables::AddLoadable(hollow);
    auto fine = Queue("fine", true);
    ASSERT_TRUE(StartWait());

    // Two of the three tasks never become done, so a wait that looked only at isDone would run
    // past these 20 frames.
    ASSERT_TRUE(RunUntilWaitEnds(20));
    EXPECT_EQ(broken->runs, 1);
    EXPECT_FALSE(broken->isDone());  // a failure is not reported as success
    EXPECT_EQ(hollow->runs, 1);
    EXPECT_TRUE(fine->isDone());
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());

    auto exceptions = Log().Entries(LogLevel::Exception);
    // Only the throwing task logs an exception. The hollow one ends quietly and is reported by the
    // warning alone.
    ASSERT_EQ(exceptions.size(), 1u);
    EXPECT_NE(exceptions[0].message.find("Tavro SceneLoader \u25BA Loadable"), std::string::npos);
    EXPECT_NE(exceptions[0].message.find("broken download"), std::string::npos);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Loadable ended without being done: broken"));
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Loadable ended without being done: hollow"));
}

TEST_F(PendingLoadablesTest, ATaskStartedElsewhereIsWaitedForUntilDoneButNotAfterItsLoaderDied) {
    auto running = std::make_shared<DrivenTask>("running");
    running->LoadAsync();
    auto died = std::make_shared<DrivenTask>("died");
    died->LoadAsync();
    died->fail = true;
    died->release = true;
    // These frames let the loader of the second task fail before it is queued, which leaves it
    // started, not done and with nothing running.
    Runner().RunFrames(2);
    ASSERT_TRUE(died->started());
    ASSERT_FALSE(died->isDone());
    running->LoadForNextScene();
    died->LoadForNextScene();
    ASSERT_TRUE(StartWait());

    Runner().RunFrames(10);
    // The wait holds for the running task although it did not start that loader itself.
    EXPECT_TRUE(handle.IsRunning());
    running->release = true;
    ASSERT_TRUE(RunUntilWaitEnds(20));
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(running->runs, 1);
    // The dead loader is not started a second time; its task is simply passed over.
    EXPECT_EQ(died->runs, 1);
    // Queueing after LoadAsync replaced the load mode, so the mode does not tell that a loader had
    // already been started.
    EXPECT_EQ(died->loadMode(), Tavro::LoadableObject::modeLoadForNextScene);
}

TEST_F(PendingLoadablesTest, StoppingTheWaitStopsTheRunningTask) {
    auto task = Queue("stopped");
    ASSERT_TRUE(StartWait());
    Runner().RunFrames(2);
    ASSERT_EQ(task->runs, 1);
    CoroutineHandler::Stop(handle);
    // The release comes after the stop, so a loader that had outlived the wait would now make the
    // task done.
    task->release = true;
    Runner().RunFrames(3);
    EXPECT_FALSE(task->isDone());
}

TEST_F(PendingLoadablesTest, ThePleaseWaitMessageShowsWhileATaskReportsBytesAndHidesWhenTheWaitEnds) {
    RegisterMessageTemplate();
    auto download = Queue("download");
    download->SetContentLength(3145728);
    download->share = 0.5f;
    auto local = Queue("local");
    // Built by hand and shared with the coroutine, so its current task and message can be read
    // while it runs.
    auto wait = std::make_shared<LoadResources>(Languages::Language::English);
    handle = CoroutineHandler::Start(LoadResources::Run(wait));
    // The first task is already chosen when Start returns, before a frame has run.
    EXPECT_EQ(wait->Current, download);

    Runner().RunFrames(2);
    ASSERT_TRUE(wait->service_mes);
    // The text is fetched now because service_mes is empty once the message hides, and the text is
    // still needed to check that.
    Engine::Text* text = wait->service_mes->message.Get();
    EXPECT_TRUE(text->gameObject()->ActiveSelf());
    // Half of 3145728 bytes is 1.5 Mb, and the wait text follows the byte text directly.
    EXPECT_EQ(text->GetText(), "1.5/3 Mb Please wait, the update is downloading.");
    EXPECT_EQ(text->Alignment(), Engine::TextAnchor::UpperRight);
    EXPECT_EQ(text->rectTransform()->Pivot(), Engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(text->rectTransform()->AnchorMin(), Engine::Vector2(0.5f, 0.0f));
    download->release = true;
    Runner().RunFrames(3);
    EXPECT_EQ(wait->Current, local);
    // The second task has no content length and so reports no bytes, which hides the message
    // although the wait goes on.
    EXPECT_FALSE(wait->service_mes);
    EXPECT_FALSE(text->gameObject()->ActiveSelf());

    download->SetContentLength(0);
    local->release = true;
    ASSERT_TRUE(RunUntilWaitEnds());
    EXPECT_FALSE(wait->service_mes);
}

TEST_F(PendingLoadablesTest, ThePleaseWaitTextIsLaidOutAgainOnlyWhenItChanges) {
    RegisterMessageTemplate();
    auto download = Queue("download");
    download->SetContentLength(3145728);
    download->share = 0.5f;
    auto wait = std::make_shared<LoadResources>(Languages::Language::English);
    handle = CoroutineHandler::Start(LoadResources::Run(wait));
    Runner().RunFrames(2);
    ASSERT_TRUE(wait->service_mes);
    Engine::Text* text = wait->service_mes->message.Get();
    // Added after the first text was laid out, so the counter sees only later passes.
    auto* passes = text->gameObject()->AddComponent<LayoutPasses>();
    Runner().RunFrames(3);
    EXPECT_EQ(passes->count, 0);

    download->share = 0.75f;
    Runner().RunFrames(3);
    // Three frames ran but the text changed once, from 1.5 to 2.25 Mb, so there is one pass.
    EXPECT_EQ(passes->count, 1);
    EXPECT_EQ(text->GetText(), "2.25/3 Mb Please wait, the update is downloading.");
}

TEST_F(PendingLoadablesTest, ThePleaseWaitTextFollowsTheLanguage) {
    struct Case {
        Languages::Language language;
        const char* text;
    };
    // Each text begins with a space because the byte text is put in front of it. German has no
    // text of its own and gets the English one.
    const Case cases[] = {
        {Languages::Language::English, " Please wait, the update is downloading."},
        {Languages::Language::Russian, " Пожалуйста, подождите, скачивается обновление."},
        {Languages::Language::German, " Please wait, the update is downloading."},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadResources::LoadingMessage(c.language), c.text);
}

TEST_F(PendingLoadablesTest, ThePendingListSkipsDoneTasksFindsByTypeAndEmptiesWhenNothingWaits) {
    auto done = std::make_shared<DrivenTask>("done");
    done->Dispose();
    PendingLoadables::AddLoadable(done);
    PendingLoadables::AddLoadable(nullptr);
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());

    auto hollow = std::make_shared<HollowTask>();
    PendingLoadables::AddLoadable(hollow);
    auto task = Queue("task");
    // The search goes by type: the hollow task was queued earlier but is not returned here.
    EXPECT_EQ(PendingLoadables::FindLoadable<DrivenTask>(), task);
    EXPECT_EQ(PendingLoadables::FindLoadable<HollowTask>(), hollow);
    EXPECT_TRUE(PendingLoadables::IsResourcesAreWaiting());

    PendingLoadables::loaddable_list.clear();
    // Pushed into the list directly because AddLoadable refuses done tasks; this is the state of a
    // task that finished while queued.
    PendingLoadables::loaddable_list.push_back(done);
    // The question itself cleans up: with only done tasks left it empties the list.
    EXPECT_FALSE(PendingLoadables::IsResourcesAreWaiting());
    EXPECT_TRUE(PendingLoadables::loaddable_list.empty());
    // With nothing to wait for the action returns an invalid routine, which must not be started.
    EXPECT_FALSE(StartWait());
    EXPECT_TRUE(Log().Contains("Not found waiting respurces for target scene"));
}

TEST_F(PendingLoadablesTest, RemovingByIdentifierDisposesEveryEntryWithIt) {
    auto first = Queue("bundle");
    auto second = Queue("bundle");
    auto other = Queue("other");
    // An empty identifier matches nothing, so all three entries stay.
    PendingLoadables::RemoveLoadable(std::string());
    EXPECT_EQ(PendingLoadables::loaddable_list.size(), 3u);

    // Removal goes by the identifier of the given task, so the second entry named "bundle" is
    // removed and disposed with the first.
    PendingLoadables::RemoveLoadable(*first);
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_FALSE(other->isDone());
    ASSERT_EQ(PendingLoadables::loaddable_list.size(), 1u);
    EXPECT_EQ(PendingLoadables::loaddable_list.front(), other);

    // A done task removes nothing, not even entries that share its identifier.
    auto twin = Queue("other");
    PendingLoadables::RemoveLoadable(*first);
    auto lateTwin = std::make_shared<DrivenTask>("other");
    lateTwin->Dispose();
    // This task is done and was never queued, so its shared identifier must not take the two live
    // entries with it.
    PendingLoadables::RemoveLoadable(*lateTwin);
    EXPECT_EQ(PendingLoadables::loaddable_list.size(), 2u);
    EXPECT_FALSE(twin->isDone());
}

}  // namespace
