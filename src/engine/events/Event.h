#pragma once
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/events/Action.h"

namespace Engine {

// Multicast event: add allows duplicates, remove takes away the last equal listener, raise calls a
// snapshot of the listeners in the order added, and an exception stops the raise and propagates.
// The listener list is copy-on-write: a raise holds the list it started with, and a change made while the
// list is held (by a raise or a copy of the event) goes to a fresh copy, so raising allocates nothing.
template <class... Args>
class Event {
public:
    using Listener = Action<Args...>;

    void Add(Listener listener) {
        if (listener) Writable().push_back(std::move(listener));
    }
    void Remove(const Listener& listener) {
        if (!listeners_) return;
        auto it = std::find(listeners_->rbegin(), listeners_->rend(), listener);
        if (it == listeners_->rend()) return;
        auto index = std::distance(it, listeners_->rend()) - 1;
        auto& list = Writable();
        list.erase(list.begin() + index);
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
        auto snapshot = listeners_;  // keeps this raise's list alive whatever the listeners change
        if (!snapshot) return;
        for (auto& l : *snapshot) l(args...);
    }
    template <class... A>
    void operator()(A&&... args) const {
        Raise(std::forward<A>(args)...);
    }

    bool HasListeners() const { return Count() > 0; }
    size_t Count() const { return listeners_ ? listeners_->size() : 0; }
    bool Contains(const Listener& listener) const {
        return listeners_ && std::find(listeners_->begin(), listeners_->end(), listener) != listeners_->end();
    }
    void Clear() { listeners_.reset(); }

private:
    using List = std::vector<Listener>;

    // The list to change: copied first while anyone else holds it (main thread only, so the count is exact).
    List& Writable() {
        if (!listeners_)
            listeners_ = std::make_shared<List>();
        else if (listeners_.use_count() > 1)
            listeners_ = std::make_shared<List>(*listeners_);
        return *listeners_;
    }

    std::shared_ptr<List> listeners_;
};

}  // namespace Engine
