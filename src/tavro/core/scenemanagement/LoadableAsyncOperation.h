#pragma once
#include <memory>
#include <string>

#include "engine/events/Action.h"
#include "engine/routines/Routine.h"
#include "engine/scenes/AsyncOperation.h"
#include "tavro/core/scenemanagement/ILoadable.h"

namespace Tavro {

// An engine asynchronous operation as a loadable task; it is its own wait. Without an operation it is done
// at once. Made with std::make_shared, since it queues itself. Main thread only.
class LoadableAsyncOperation : public ILoadable,
                               public Engine::YieldInstruction,
                               public std::enable_shared_from_this<LoadableAsyncOperation> {
public:
    using Callback = Engine::Action<Engine::AsyncOperation*>;

    explicit LoadableAsyncOperation(Engine::AsyncOperationPtr operation);

    std::string identifier() const override { return hashCode; }
    bool isDone() const override { return disposed || !operation || operation->IsDone(); }
    float progress() const override { return operation ? operation->Progress() : 0.0f; }
    std::string GetProgressBytesString() const override { return {}; }
    // Waits while not disposed and the operation is not done.
    Engine::Routine GetEnumerator() override;
    void Dispose() override { disposed = true; }

    bool KeepWaiting() override { return !isDone(); }
    void Reset() { disposed = false; }

    // Called with the operation once it has completed; at once when disposed or already complete. An empty
    // callback is a std::invalid_argument naming "onComplete".
    LoadableAsyncOperation& OnComplete(Callback onComplete);
    // Queued for the next scene switch.
    LoadableAsyncOperation& LoadForNextScene();

private:
    Engine::AsyncOperationPtr operation;
    bool disposed = false;
    std::string hashCode;
};

class LoadableExtensions {
public:
    // The operation wrapped, with the callback added.
    static std::shared_ptr<LoadableAsyncOperation> OnComplete(Engine::AsyncOperationPtr operation,
                                                              LoadableAsyncOperation::Callback action);
};

}  // namespace Tavro
