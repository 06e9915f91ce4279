#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/events/Action.h"
#include "game/questsmodule/events/IEventBusEvent.h"

namespace Game::QuestsModule::Scripts::Events {

// Type-indexed handler lists. Delivery is synchronous, in subscription order, on the poster's stack. A handler
// may post other types; subscribing or unsubscribing the type being posted from inside one of its handlers
// stops that walk and throws std::logic_error to the poster. Main thread only.
class EventBus {
public:
    template <class T>
    using Handler = Engine::Action<const T&>;

    template <class T>
    void AddListener(Handler<T> handler) {
        auto& list = ListOf<T>();
        list.handlers.push_back(std::make_unique<Handler<T>>(std::move(handler)));
        ++list.version;
    }

    // Removes the first equal entry; later duplicates stay.
    template <class T>
    void RemoveListener(const Handler<T>& handler) {
        auto* list = FindList<T>();
        if (!list) return;
        for (auto it = list->handlers.begin(); it != list->handlers.end(); ++it) {
            if (**it == handler) {
                // A handler removed while its list is walked may be the one running: it lives until the walk ends.
                if (list->posting > 0) list->removed.push_back(std::move(*it));
                list->handlers.erase(it);
                ++list->version;
                return;
            }
        }
    }

    template <class T>
    void Invoke(const T& value) {
        static_assert(std::is_base_of_v<IEventBusEvent, T>, "bus events derive from IEventBusEvent");
        auto* list = FindList<T>();
        if (!list) return;
        PostScope scope(*list);
        const uint64_t version = list->version;
        for (size_t i = 0; i < list->handlers.size(); ++i) {
            const Handler<T>& handler = *list->handlers[i];
            if (handler) handler(value);
            if (list->version != version)
                throw std::logic_error("EventBus: the handler list of the posted type changed during the post");
        }
    }

    // Handlers subscribed to T; 0 when T has no list.
    template <class T>
    size_t ListenerCount() const {
        auto it = m_listeners.find(std::type_index(typeid(T)));
        return it == m_listeners.end() ? 0 : static_cast<const List<T>&>(*it->second).handlers.size();
    }
    // Whether T ever had a list made.
    template <class T>
    bool HasList() const {
        return m_listeners.count(std::type_index(typeid(T))) != 0;
    }

private:
    struct ListBase {
        virtual ~ListBase() = default;
        uint64_t version = 0;
    };
    template <class T>
    struct List : ListBase {
        std::vector<std::unique_ptr<Handler<T>>> handlers;
        std::vector<std::unique_ptr<Handler<T>>> removed;  // removed during a walk, freed when it ends
        int32_t posting = 0;
    };
    template <class L>
    struct PostScope {
        explicit PostScope(L& l) : list(l) { ++list.posting; }
        ~PostScope() {
            if (--list.posting == 0) list.removed.clear();
        }
        PostScope(const PostScope&) = delete;
        PostScope& operator=(const PostScope&) = delete;
        L& list;
    };

    template <class T>
    List<T>* FindList() {
        auto it = m_listeners.find(std::type_index(typeid(T)));
        return it == m_listeners.end() ? nullptr : static_cast<List<T>*>(it->second.get());
    }
    template <class T>
    List<T>& ListOf() {
        auto& slot = m_listeners[std::type_index(typeid(T))];
        if (!slot) slot = std::make_unique<List<T>>();
        return static_cast<List<T>&>(*slot);
    }

    std::unordered_map<std::type_index, std::unique_ptr<ListBase>> m_listeners;
};

}  // namespace Game::QuestsModule::Scripts::Events
