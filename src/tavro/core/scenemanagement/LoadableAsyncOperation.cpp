/*
 * Wraps an engine operation so that a scene switch can wait for it. Completion callbacks go to the
 * operation itself, while waiting and queueing go through a shared pointer to the wrapper.
 */
#include "tavro/core/scenemanagement/LoadableAsyncOperation.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "tavro/core/scenemanagement/PendingLoadables.h"

namespace Tavro {

namespace {

// The by-value pointer lives in the coroutine frame and keeps the wrapper alive for the whole
// wait.
Engine::Routine AwaitOperation(std::shared_ptr<LoadableAsyncOperation> self) { co_await Engine::WaitFor(self); }

}  // namespace

LoadableAsyncOperation::LoadableAsyncOperation(Engine::AsyncOperationPtr operation_)
    : operation(std::move(operation_)) {
    if (!operation) {
        disposed = true;
        return;
    }
    // Derived from the operation's address, so two wrappers of one operation have equal
    // identifiers and count as the same task.
    hashCode = std::to_string(std::hash<const Engine::AsyncOperation*>{}(operation.get()));
}

Engine::Routine LoadableAsyncOperation::GetEnumerator() {
    return AwaitOperation(shared_from_this());
}

LoadableAsyncOperation& LoadableAsyncOperation::OnComplete(Callback onComplete) {
    if (!onComplete) throw std::invalid_argument("Value cannot be null. (Parameter 'onComplete')");
    // The engine does not call back a listener added after completion.
    if (isDone()) {
        // The argument is null when there is no operation, and after Dispose the operation may
        // still be running.
        onComplete(operation.get());
        return *this;
    }
    operation->completed.Add(std::move(onComplete));
    return *this;
}

LoadableAsyncOperation& LoadableAsyncOperation::LoadForNextScene() {
    SceneManagement::PendingLoadables::AddLoadable(shared_from_this());
    return *this;
}

std::shared_ptr<LoadableAsyncOperation> LoadableExtensions::OnComplete(Engine::AsyncOperationPtr operation,
                                                                       LoadableAsyncOperation::Callback action) {
    auto loadable = std::make_shared<LoadableAsyncOperation>(std::move(operation));
    loadable->OnComplete(std::move(action));
    return loadable;
}

}  // namespace Tavro
