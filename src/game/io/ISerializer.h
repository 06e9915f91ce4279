#pragma once
#include <cstdint>
#include <future>
#include <span>
#include <vector>

namespace Game::Scripts::IO {

// Turns objects of type T into bytes and back. The plain forms throw on failure, the asynchronous ones carry
// the failure in the future, the out forms answer false and leave the default value.
template <class T>
class ISerializer {
public:
    virtual ~ISerializer() = default;
    virtual std::vector<uint8_t> Serialize(const T& obj) = 0;
    virtual std::future<std::vector<uint8_t>> SerializeAsync(const T& obj) = 0;
    virtual T Deserialize(const std::vector<uint8_t>& bytes) = 0;
    virtual T Deserialize(std::span<const uint8_t> bytes) = 0;
    virtual std::future<T> DeserializeAsync(const std::vector<uint8_t>& bytes) = 0;
    virtual bool Deserialize(const std::vector<uint8_t>& bytes, T& obj) = 0;
    virtual bool Deserialize(std::span<const uint8_t> bytes, T& obj) = 0;
};

}  // namespace Game::Scripts::IO
