#pragma once
#include <memory>

#include "engine/core/Application.h"

namespace Engine {

// A frame hook a module installs on first use. The engine drops every hook when it is reset, so the module
// asks again on each use; Ensure() answers true when it installed the hook just now (first use, or first use
// after a reset), which is when the module's state of the earlier run is stale.
class LazyFrameHook {
public:
    LazyFrameHook(FramePhase phase, int order, void (*fn)()) : phase_(phase), order_(order), fn_(fn) {}

    bool Ensure() {
        if (!token_.expired()) return false;
        auto token = std::make_shared<int>(0);
        token_ = token;
        Application::AddFrameHook(phase_, [token, fn = fn_] { fn(); }, order_);
        return true;
    }

private:
    FramePhase phase_;
    int order_;
    void (*fn_)();
    std::weak_ptr<int> token_;  // expires when the engine drops the hook
};

}  // namespace Engine
