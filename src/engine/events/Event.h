#pragma once
#include <algorithm>
#include <vector>

#include "engine/events/Action.h"

namespace Engine {

// Multicast event: add allows duplicates, remove takes away the last equal listener, raise calls a
// snapshot of the listeners in the order added, and an exception stops the raise and propagates.
template <class... Args>
class Event {
public:
    using Listener = Action<Args...>;

    void Add(Listener listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    void Remove(const Listener& listener) {
        auto it = std::find(listeners_.rbegin(), listeners_.rend(), listener);
        if (it != listeners_.rend()) listeners_.erase(std::next(it).base());
    }
    Event& operator+=(Listener listener) {
        Add(std::move(listener));
        return *this;
    }
    Event& operator-=(const Listener& listener) {
        Remove(listener);
        return *this;
    }

    template <class... A>
    void Raise(A&&... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) l(args...);
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

    bool HasListeners() const { return !listeners_.empty(); }
    size_t Count() const { return listeners_.size(); }
    bool Contains(const Listener& listener) const {
        return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
    }
    void Clear() { listeners_.clear(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace Engine
