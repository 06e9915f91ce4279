#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game::Scripts::Inventory {

// One owned thing. Items have identity, not value: two items with the same id are two items, so they are
// shared as std::shared_ptr<Item> and compared by address.
class Item {
public:
    explicit Item(std::optional<std::string> itemId) : id(std::move(itemId)) {}
    Item(std::optional<std::string> itemId, std::optional<std::vector<uint8_t>> itemData)
        : id(std::move(itemId)), data(std::move(itemData)) {}
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    std::optional<std::string> id;
    std::optional<std::vector<uint8_t>> data;
};

}  // namespace Game::Scripts::Inventory
