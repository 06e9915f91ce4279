#pragma once
#include <cstdint>
#include <future>
#include <span>
#include <string>
#include <vector>

namespace Game::Scripts::IO {

// Reads and writes bytes under a path or key. Failures are thrown (IoErrors.h); the asynchronous forms carry
// them in the future.
class IReaderWriter {
public:
    virtual ~IReaderWriter() = default;
    virtual bool IsAbsolutePathRequired() const = 0;
    virtual std::vector<uint8_t> Read(const std::string& absolutePath) = 0;
    virtual std::future<std::vector<uint8_t>> ReadAsync(const std::string& absolutePath) = 0;
    virtual bool Write(const std::string& absolutePath, const std::vector<uint8_t>& bytes) = 0;
    virtual bool Write(const std::string& absolutePath, std::span<const uint8_t> bytes) = 0;
    virtual std::future<bool> WriteAsync(const std::string& absolutePath, std::vector<uint8_t> bytes) = 0;
};

}  // namespace Game::Scripts::IO
