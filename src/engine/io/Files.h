#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Whole-file reads and atomic writes. Every file the game writes goes through WriteAll*Atomic: the data
// goes to a temporary file next to the target, is flushed to disk and renamed over the target, so the
// target holds either the old or the new content, never a torn mix. Safe to call from any thread.
class Files {
public:
    // None when the file is missing or cannot be read.
    static std::optional<std::string> ReadAllText(const std::filesystem::path& path);
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& path);
    // Nothing at all is at the path (a dangling link is something). A read that failed for another reason is
    // worth a log line.
    static bool IsMissing(const std::filesystem::path& path);

    // Creates missing parent folders. On failure the target is left as it was, the temporary file is
    // removed, the reason is logged and the answer is false.
    static bool WriteAllTextAtomic(const std::filesystem::path& path, std::string_view text);
    static bool WriteAllBytesAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes);

    // Removes the temporary files that crashed atomic writes left in the folder (not in its subfolders) and
    // answers how many; only names of the writer's own pattern are touched. Files of a writer that still runs
    // are kept; this process's own count as left over (its id may be a past one's), so call it before this
    // process writes there.
    static int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

    // Renames a bad file to path + suffix, replacing an older one; false when there was nothing to move.
    static bool MoveAside(const std::filesystem::path& path, std::string_view suffix);

    // Test hook: every atomic write stops after `afterBytes` bytes of the temporary file and fails.
    // With `leaveTemporary` it stops as a crash would, leaving the partial temporary file behind.
    struct WriteFault {
        size_t afterBytes = 0;
        bool leaveTemporary = false;
    };
    static void SetWriteFaultForTesting(std::optional<WriteFault> fault);
};

// Installs a write fault for its lifetime (tests).
class ScopedWriteFault {
public:
    explicit ScopedWriteFault(size_t afterBytes, bool leaveTemporary = false) {
        Files::SetWriteFaultForTesting(Files::WriteFault{afterBytes, leaveTemporary});
    }
    ~ScopedWriteFault() { Files::SetWriteFaultForTesting(std::nullopt); }
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
};

}  // namespace Engine
