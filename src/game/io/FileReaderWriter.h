#pragma once
#include "game/io/IReaderWriter.h"

namespace Game::Scripts::IO {

// Files by absolute path. Writes are atomic; the asynchronous forms run on a worker thread, and callers must
// not touch the same file meanwhile.
class FileReaderWriter : public IReaderWriter {
public:
    bool IsAbsolutePathRequired() const override { return true; }
    std::vector<uint8_t> Read(const std::string& absolutePath) override;
    std::future<std::vector<uint8_t>> ReadAsync(const std::string& absolutePath) override;
    bool Write(const std::string& absolutePath, const std::vector<uint8_t>& bytes) override;
    bool Write(const std::string& absolutePath, std::span<const uint8_t> bytes) override;
    std::future<bool> WriteAsync(const std::string& absolutePath, std::vector<uint8_t> bytes) override;
};

}  // namespace Game::Scripts::IO
