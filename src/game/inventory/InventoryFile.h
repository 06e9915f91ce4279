#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/inventory/Item.h"

namespace Game::Scripts::Inventory {

// The inventory file format: one MessagePack array with an element per item, each element the array
// [id: str or nil, data: bin or nil]. An empty inventory is the single byte 0x90.
class InventoryFile {
public:
    struct ReadResult {
        std::vector<std::shared_ptr<Item>> items;  // every item that could be read, in file order
        std::string problem;                       // empty when the bytes are a well-formed inventory
    };

    static std::vector<uint8_t> Write(const std::vector<std::shared_ptr<Item>>& items);
    // Never throws on bad bytes: damage is reported in `problem` and the items before or around it are kept.
    static ReadResult Read(std::span<const uint8_t> bytes);
};

}  // namespace Game::Scripts::Inventory
