/*
 * Checks a loadable that takes its progress and completion from an engine async operation, and
 * that counts as finished from the start when it is given none. A hand-driven operation stands
 * under the loadable, and the fixture records each callback argument in a list. One test also
 * sends the loadable through the pending queue and its wait coroutine, so completion has to reach
 * both the callback and the wait.
 */
#include "tavro/core/scenemanagement/LoadableAsyncOperation.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "tavro/core/scenemanagement/SceneManagementFixture.h"
#include "tavro/core/services/CoroutineHandler.h"

namespace {

using Tavro::LoadableAsyncOperation;
using Tavro::LoadableExtensions;
using Tavro::SceneManagement::PendingLoadables;

// No engine work moves this operation, so progress and completion change only when a test sets
// them.
class FakeOperation : public Engine::AsyncOperation {
public:
    void SetProgress(float value) { progress_ = value; }
    void Finish() { Complete(); }
};

class LoadableAsyncOperationTest : public TavroTests::SceneManagementTest {
protected:
    std::vector<Engine::AsyncOperation*> calls;
    // The callback captures the fixture itself, so it must not be called after the fixture is
    // gone.
    LoadableAsyncOperation::Callback Record() {
        return [this](Engine::AsyncOperation* op) { calls.push_back(op); };
    }
};

TEST_F(LoadableAsyncOperationTest, WithoutAnOperationItIsDoneAtOnceAndCallsBackAtOnce) {
    auto loadable = LoadableExtensions::OnComplete(nullptr, Record());
    EXPECT_TRUE(loadable->isDone());
    EXPECT_EQ(loadable->identifier(), "");
    EXPECT_EQ(calls, (std::vector<Engine::AsyncOperation*>{nullptr}));
    // Reset has no operation to go back to, so the loadable stays done.
    loadable->Reset();
    EXPECT_TRUE(loadable->isDone());
    EXPECT_THROW(loadable->OnComplete({}), std::invalid_argument);
}

TEST_F(LoadableAsyncOperationTest, ItFollowsTheOperationAndCallsBackOnceWhenItCompletes) {
    auto op = std::make_shared<FakeOperation>();
    auto loadable = LoadableExtensions::OnComplete(op, Record());
    EXPECT_FALSE(loadable->identifier().empty());
    EXPECT_FALSE(loadable->isDone());
    op->SetProgress(0.4f);
    EXPECT_FLOAT_EQ(loadable->progress(), 0.4f);
    EXPECT_EQ(loadable->GetProgressBytesString(), "");

    loadable->LoadForNextScene();
    ASSERT_EQ(PendingLoadables::FindLoadable<LoadableAsyncOperation>(), loadable);
    auto wait = Tavro::CoroutineHandler::Start(PendingLoadables::LoadResourcesAction());
    // Progress of 0.4 is not completion: the wait still runs and no callback has come after three
    // frames.
    Runner().RunFrames(3);
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_TRUE(calls.empty());

    op->Finish();
    EXPECT_EQ(calls, (std::vector<Engine::AsyncOperation*>{op.get()}));
    ASSERT_TRUE(Runner().RunUntil([&] { return !wait.IsRunning(); }, 5));

    // A callback added after completion still comes, at once.
    loadable->OnComplete(Record());
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(LoadableAsyncOperationTest, DisposingEndsTheWaitAndResetResumesIt) {
    auto op = std::make_shared<FakeOperation>();
    auto loadable = std::make_shared<LoadableAsyncOperation>(op);
    loadable->Dispose();
    EXPECT_TRUE(loadable->isDone());
    loadable->OnComplete(Record());
    EXPECT_EQ(calls.size(), 1u);
    // Reset drops the disposed state, and done follows the operation again, which has not
    // finished.
    loadable->Reset();
    EXPECT_FALSE(loadable->isDone());
}

}  // namespace
