#include "game/inventory/InventoryFile.h"

#include <msgpack.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Game::Scripts::Inventory {
namespace {

// Reads the top-level array header by hand, so that the elements can be read one by one and a damaged
// file still gives up the items before the damage.
std::optional<uint32_t> ReadArrayHeader(std::span<const uint8_t> bytes, size_t& offset) {
    if (bytes.empty()) return std::nullopt;
    const uint8_t code = bytes[0];
    if ((code & 0xf0u) == 0x90u) {
        offset = 1;
        return code & 0x0fu;
    }
    const size_t width = code == 0xdc ? 2 : code == 0xdd ? 4 : 0;
    if (width == 0 || bytes.size() < 1 + width) return std::nullopt;
    uint32_t count = 0;
    for (size_t i = 1; i <= width; ++i) count = (count << 8) | bytes[i];
    offset = 1 + width;
    return count;
}

// An element as the format's reader takes it: the first two entries are the id and the data, missing
// entries are absent, further entries are ignored.
std::shared_ptr<Item> ToItem(const msgpack::object& element) {
    if (element.type != msgpack::type::ARRAY) return nullptr;
    const auto& array = element.via.array;
    std::optional<std::string> id;
    std::optional<std::vector<uint8_t>> data;
    if (array.size > 0) {
        const auto& o = array.ptr[0];
        if (o.type == msgpack::type::STR)
            id.emplace(o.via.str.ptr, o.via.str.size);
        else if (o.type != msgpack::type::NIL)
            return nullptr;
    }
    if (array.size > 1) {
        const auto& o = array.ptr[1];
        if (o.type == msgpack::type::BIN)
            data.emplace(reinterpret_cast<const uint8_t*>(o.via.bin.ptr),
                         reinterpret_cast<const uint8_t*>(o.via.bin.ptr) + o.via.bin.size);
        else if (o.type != msgpack::type::NIL)
            return nullptr;
    }
    return std::make_shared<Item>(std::move(id), std::move(data));
}

}  // namespace

std::vector<uint8_t> InventoryFile::Write(const std::vector<std::shared_ptr<Item>>& items) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(static_cast<uint32_t>(items.size()));
    for (const auto& item : items) {
        packer.pack_array(2);
        if (item && item->id) {
            packer.pack_str(static_cast<uint32_t>(item->id->size()));
            packer.pack_str_body(item->id->data(), static_cast<uint32_t>(item->id->size()));
        } else {
            packer.pack_nil();
        }
        if (item && item->data) {
            packer.pack_bin(static_cast<uint32_t>(item->data->size()));
            packer.pack_bin_body(reinterpret_cast<const char*>(item->data->data()),
                                 static_cast<uint32_t>(item->data->size()));
        } else {
            packer.pack_nil();
        }
    }
    const auto* begin = reinterpret_cast<const uint8_t*>(buffer.data());
    return std::vector<uint8_t>(begin, begin + buffer.size());
}

InventoryFile::ReadResult InventoryFile::Read(std::span<const uint8_t> bytes) {
    ReadResult result;
    if (bytes.empty()) {
        result.problem = "the file is empty";
        return result;
    }
    size_t offset = 0;
    const auto count = ReadArrayHeader(bytes, offset);
    if (!count) {
        result.problem = "the file does not hold an array of items";
        return result;
    }
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    uint32_t skipped = 0;
    uint32_t index = 0;
    bool broken = false;
    for (; index < *count; ++index) {
        if (offset >= bytes.size()) break;
        // No length in an element can be larger than the bytes left; this keeps garbage lengths from
        // turning into huge allocations.
        const size_t left = bytes.size() - offset;
        const msgpack::unpack_limit limit(left, left, left, left, left, 8);
        try {
            auto handle = msgpack::unpack(data, bytes.size(), offset, nullptr, nullptr, limit);
            if (auto item = ToItem(handle.get()))
                result.items.push_back(std::move(item));
            else
                ++skipped;
        } catch (const msgpack::insufficient_bytes&) {
            break;
        } catch (const std::exception&) {
            broken = true;  // no way to find where the next item starts
            break;
        }
    }
    if (broken) {
        result.problem = "item " + std::to_string(index + 1) + " of " + std::to_string(*count) + " is unreadable";
    } else if (index < *count) {
        result.problem = "the file breaks off after " + std::to_string(index) + " of " + std::to_string(*count) +
                         " items";
    } else if (skipped > 0) {
        result.problem = std::to_string(skipped) + " of " + std::to_string(*count) + " items are malformed";
    } else if (offset != bytes.size()) {
        result.problem = "extra bytes follow the items";
    }
    return result;
}

}  // namespace Game::Scripts::Inventory
