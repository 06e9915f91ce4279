/*
 * Checks InAppUpdateLoadable, a task whose wait runs as a coroutine until the update is skipped,
 * fails or is disposed of. AndroidTask joins it to a scripted plug-in that answers from its own
 * thread. After Join the done flag, the total and the progress can be read straight away, while
 * the progress text and the end of the wait need a runner step. Called on the main thread, the
 * same callbacks take effect at once.
 */
#include "tavro/core/services/InAppUpdateLoadable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ScriptedNativePlugin.h"
#include "tavro/core/appstore/AppStoreFixture.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/services/InAppUpdateAndroid.h"
#include "tavro/core/services/NextFrameCall.h"

namespace {

using Engine::LogLevel;
using Engine::ScriptedNativePlugin;
using Tavro::Services::InAppUpdateAndroid;
using Tavro::Services::InAppUpdateLoadable;
using Callback = ScriptedNativePlugin::Callback;

class InAppUpdateTest : public TavroTests::AppStoreTest {
protected:
    void SetUp() override {
        AppStoreTest::SetUp();
        // The queue's agent has to exist before the plug-in's thread hands work over to the main
        // thread.
        Tavro::NextFrameCall::CheckAgent();
    }

    // An update task on the Android platform whose plug-in answers the check with the callbacks.
    std::shared_ptr<InAppUpdateLoadable> AndroidTask(std::vector<Callback> answer) {
        plugin = std::make_shared<ScriptedNativePlugin>();
        plugin->SetAnswer("check", std::move(answer));
        // The plug-in is registered before the wait is started, since that is when the check looks
        // for it.
        Engine::NativeBridge::Register(InAppUpdateAndroid::bridgeClass, plugin);
        return std::make_shared<InAppUpdateLoadable>(std::make_shared<InAppUpdateAndroid>());
    }

    Engine::RoutineHandle Wait(const std::shared_ptr<InAppUpdateLoadable>& task) {
        Runner();
        // The handle lets a test tell a wait that has ended from one that is still going on.
        return Tavro::CoroutineHandler::Start(task->GetEnumerator());
    }

    std::shared_ptr<ScriptedNativePlugin> plugin;
};

TEST_F(InAppUpdateTest, ATaskStartsInProgressWithItsIdentifierAndNoProgress) {
    InAppUpdateLoadable task(nullptr);
    EXPECT_EQ(task.identifier(), "Update application version");
    EXPECT_FALSE(task.isDone());
    EXPECT_EQ(task.progress(), 0.0f);
    EXPECT_EQ(task.GetProgressBytesString(), "...");
}

TEST_F(InAppUpdateTest, TheWaitEndsWhenTheUpdateIsSkippedFailsOrIsDisposed) {
    auto noPlatform = std::make_shared<InAppUpdateLoadable>(nullptr);
    // Without a platform there is nothing to wait for, so the routine ends during its start and no
    // frame is needed.
    EXPECT_FALSE(Wait(noPlatform).IsRunning());
    EXPECT_TRUE(noPlatform->isDone());

    auto skipped = AndroidTask({{"onSkippedAppUpdate", {}}});
    auto waiting = Wait(skipped);
    plugin->Join();
    // The plug-in's thread has already marked the task as done, but the coroutine notices only
    // when the next step resumes it. The platform is released by then.
    EXPECT_TRUE(skipped->isDone());
    Runner().Step();
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(skipped->platform, nullptr);
    EXPECT_EQ(plugin->Calls(), std::vector<std::string>{"check"});

    // Drops the plug-in registered above, so that the next check fails. The failure is logged and
    // counts as done, so a broken update service does not hold the wait up.
    Engine::NativeBridge::ResetForTests();
    auto missing = std::make_shared<InAppUpdateLoadable>(std::make_shared<InAppUpdateAndroid>());
    EXPECT_FALSE(Wait(missing).IsRunning());
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->platform, nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Check app version"));

    // With no answers scripted the plug-in never calls back, so the wait goes on frame after frame
    // until Dispose ends it.
    auto disposed = AndroidTask({});
    waiting = Wait(disposed);
    plugin->Join();
    Runner().RunFrames(3);
    EXPECT_TRUE(waiting.IsRunning());
    disposed->Dispose();
    Runner().Step();
    EXPECT_FALSE(waiting.IsRunning());
    EXPECT_EQ(disposed->platform, nullptr);
}

TEST_F(InAppUpdateTest, DownloadProgressFromThePluginsThreadReachesTheTaskAndItsTextAtTheNextDrain) {
    // The total is 3 MB and 1536 * 1024 bytes are 1.5 MB, so the progress is 0.5 and the text
    // reads "1.5/3 Mb".
    auto task = AndroidTask({{"onBeginLoadAppUpdate", {3 * 1024 * 1024}}, {"onLoadProgressAppUpdated", {1536 * 1024}}});
    auto waiting = Wait(task);
    plugin->Join();
    // Read through load() because the value is written from the plug-in's thread.
    EXPECT_EQ(task->totalBytes.load(), 3 * 1024 * 1024);
    EXPECT_FLOAT_EQ(task->progress(), 0.5f);
    EXPECT_EQ(task->GetProgressBytesString(), "...");  // handed over to the main thread, not written across
    Runner().Step();
    EXPECT_EQ(task->GetProgressBytesString(), "1.5/3 Mb");
    EXPECT_TRUE(waiting.IsRunning());  // a download keeps the update in progress
    // Nothing else finishes a download in this test, so the task is disposed of here to end its
    // wait.
    task->Dispose();
}

TEST_F(InAppUpdateTest, ProgressBeforeTheDownloadBeganLeavesTheProgressAlone) {
    // Progress arrives with no total announced, so the total is still zero and there is nothing to
    // measure it against.
    auto task = AndroidTask({{"onLoadProgressAppUpdated", {4096}}});
    auto waiting = Wait(task);
    plugin->Join();
    Runner().Step();
    EXPECT_EQ(task->progress(), 0.0f);
    EXPECT_EQ(task->GetProgressBytesString(), "...");
    EXPECT_TRUE(waiting.IsRunning());
    task->OnLoadProgressChanged(100);
    // Dividing 100 by a total of zero would give infinity, so the task has to leave the progress
    // at 0 instead.
    EXPECT_TRUE(std::isfinite(task->progress()));
    EXPECT_EQ(task->progress(), 0.0f);
    task->Dispose();
}

TEST_F(InAppUpdateTest, OnTheMainThreadTheTasksOwnCallbacksTakeEffectAtOnce) {
    InAppUpdateLoadable task(nullptr);
    task.OnBeginLoadUpdate(2048);
    task.OnLoadProgressChanged(1024);
    EXPECT_FLOAT_EQ(task.progress(), 0.5f);
    // The unit follows the size of the total: 2048 bytes are shown as 2 Kb, whereas the download
    // of 3 MB above is shown in Mb. No runner step is needed, as the calls are made on the main
    // thread.
    EXPECT_EQ(task.GetProgressBytesString(), "1/2 Kb");
    task.OnSkipped();
    EXPECT_TRUE(task.isDone());
}

}  // namespace
