#pragma once
#include "game/io/IReaderWriter.h"

namespace Game::Scripts::IO {

// Bytes as the preferences string under a key (the path argument), UTF-8. Only bytes below 128 are
// accepted, so the stored text is plain ASCII. Writes do not save the store.
class PreferencesReaderWriter : public IReaderWriter {
public:
    PreferencesReaderWriter() = default;
    explicit PreferencesReaderWriter(bool useRelativePath) : m_useRelativePath(useRelativePath) {}

    bool IsAbsolutePathRequired() const override { return !m_useRelativePath; }
    std::vector<uint8_t> Read(const std::string& key) override;
    std::future<std::vector<uint8_t>> ReadAsync(const std::string& key) override;
    bool Write(const std::string& key, const std::vector<uint8_t>& bytes) override;
    bool Write(const std::string& key, std::span<const uint8_t> bytes) override;
    // Writes at once; a failure is carried in the future.
    std::future<bool> WriteAsync(const std::string& key, std::vector<uint8_t> bytes) override;

private:
    bool m_useRelativePath = false;
};

}  // namespace Game::Scripts::IO
