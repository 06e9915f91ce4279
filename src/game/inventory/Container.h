#pragma once
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/inventory/Item.h"
#include "quilo/utils/UnorderedList.h"

namespace Game::Scripts::Inventory {

// The held items: a list for order (a removal moves the last item into the freed slot) and a set for
// membership, both by identity. Main thread only.
class Container {
public:
    // Lazy items with one id, in list order. Each begin() is a new pass over as many slots as the container
    // held when it began; the container must outlive the pass.
    class ItemsById {
    public:
        class Iterator {
        public:
            using value_type = std::shared_ptr<Item>;
            using difference_type = std::ptrdiff_t;

            Iterator() = default;
            const std::shared_ptr<Item>& operator*() const { return m_current; }
            Iterator& operator++() {
                ++m_index;
                Seek();
                return *this;
            }
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) { return !it.m_current; }

        private:
            friend class ItemsById;
            Iterator(const Container* container, const std::optional<std::string>* id, int32_t count)
                : m_container(container), m_id(id), m_count(count) {
                Seek();
            }
            void Seek();

            const Container* m_container = nullptr;
            const std::optional<std::string>* m_id = nullptr;
            int32_t m_count = 0;
            int32_t m_index = 0;
            std::shared_ptr<Item> m_current;
        };

        Iterator begin() const { return Iterator(m_container, &m_id, m_container->ItemCount()); }
        std::default_sentinel_t end() const { return std::default_sentinel; }

    private:
        friend class Container;
        ItemsById(const Container* container, std::optional<std::string> id)
            : m_container(container), m_id(std::move(id)) {}
        const Container* m_container;
        std::optional<std::string> m_id;
    };

    Container() = default;
    // In array order; a null or repeated item is skipped so that list and set stay alike.
    explicit Container(const std::vector<std::shared_ptr<Item>>& items);
    virtual ~Container() = default;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    int32_t ItemCount() const { return m_items.Count(); }
    // False for null and for an item that is already held.
    bool Add(const std::shared_ptr<Item>& item);
    bool Contains(const std::shared_ptr<Item>& item) const;
    bool Remove(const std::shared_ptr<Item>& item);
    // The first item in list order with exactly this id, else null.
    std::shared_ptr<Item> GetItemById(const std::optional<std::string>& id) const;
    int32_t GetItemCountById(const std::optional<std::string>& id) const;
    ItemsById GetItemsById(std::optional<std::string> id) const { return ItemsById(this, std::move(id)); }
    // Throws std::out_of_range outside 0 .. ItemCount() - 1.
    std::shared_ptr<Item> GetItem(int32_t index) const { return m_items[index]; }
    std::vector<std::shared_ptr<Item>> ToArray() const { return m_items.ToArray(); }
    // Empties the container; its items may be added again.
    virtual void Dispose();

private:
    Quilo::UnorderedList<std::shared_ptr<Item>> m_items;
    std::unordered_set<std::shared_ptr<Item>> m_itemsHash;
};

}  // namespace Game::Scripts::Inventory
