#pragma once
#include <memory>

#include "engine/events/Event.h"

namespace Engine {

// Progress of an asynchronous engine operation; shared between the engine and its waiters.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool IsDone() const { return done_; }
    float Progress() const { return progress_; }
    bool AllowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    int Priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }

    // Raised once when the operation completes (a listener added after completion is not called).
    Event<AsyncOperation*> completed;

protected:
    friend class SceneManager;
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
        completed.Raise(this);
    }
    bool done_ = false;
    float progress_ = 0.0f;
    bool allowSceneActivation_ = true;
    int priority_ = 0;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
