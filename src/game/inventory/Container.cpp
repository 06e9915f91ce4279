/*
 * Keeps a list and a hash set of the same items in step: adding, removing and disposing change
 * both. The set answers membership, while lookups by id walk the list because several items may
 * share an id.
 */
#include "game/inventory/Container.h"

namespace Game::Scripts::Inventory {

// Stops at the first match from m_index on, the current slot included; a null m_current marks the
// end of the pass.
void Container::ItemsById::Iterator::Seek() {
    m_current.reset();
    // Removals during a pass shrink the list below the count taken at its start.
    for (; m_index < m_count && m_index < m_container->ItemCount(); ++m_index) {
        const auto& item = m_container->m_items[m_index];
        if (item->id == *m_id) {
            // The shared pointer keeps the item alive even if it is removed while being visited.
            m_current = item;
            return;
        }
    }
}

Container::Container(const std::vector<std::shared_ptr<Item>>& items) {
    for (const auto& item : items) Add(item);
}

bool Container::Add(const std::shared_ptr<Item>& item) {
    if (!item || !m_itemsHash.insert(item).second) return false;
    m_items.Add(item);
    return true;
}

bool Container::Contains(const std::shared_ptr<Item>& item) const { return m_itemsHash.contains(item); }

bool Container::Remove(const std::shared_ptr<Item>& item) {
    // The set is asked first, so an item that is not held costs no list search.
    if (m_itemsHash.erase(item) == 0) return false;
    return m_items.Remove(item);
}

std::shared_ptr<Item> Container::GetItemById(const std::optional<std::string>& id) const {
    for (int32_t i = 0; i < m_items.Count(); ++i)
        if (m_items[i]->id == id) return m_items[i];
    return nullptr;
}

int32_t Container::GetItemCountById(const std::optional<std::string>& id) const {
    int32_t count = 0;
    for (int32_t i = 0; i < m_items.Count(); ++i)
        if (m_items[i]->id == id) ++count;
    return count;
}

void Container::Dispose() {
    m_items.Clear();
    m_itemsHash.clear();
}

}  // namespace Game::Scripts::Inventory
