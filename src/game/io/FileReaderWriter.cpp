/*
 * Checks a path, then passes the work to Engine::Files. The checks run on the calling thread in
 * the asynchronous forms too, so a bad path throws from ReadAsync and WriteAsync themselves rather
 * than from their futures. A failed read is thrown as InvalidDataError, while a write hands back
 * the bool it gets.
 */
#include "game/io/FileReaderWriter.h"

#include <filesystem>
#include <utility>

#include "engine/io/Files.h"
#include "game/io/IoErrors.h"

namespace Game::Scripts::IO {
namespace {

void CheckPath(const std::string& path) {
    if (path.empty()) throw ArgumentError("absolutePath", "should not be null or empty!");
}

void CheckReadable(const std::string& path) {
    CheckPath(path);
    if (Engine::Files::IsMissing(path)) throw FileNotFoundError(path);
}

// A file that exists but cannot be read, or vanishes after CheckReadable, ends here and not as
// FileNotFoundError.
std::vector<uint8_t> ReadFile(const std::string& path) {
    auto bytes = Engine::Files::ReadAllBytes(path);
    if (!bytes) throw InvalidDataError("cannot read " + path);
    return std::move(*bytes);
}

// The atomic write creates the missing folders.
void CheckWritable(const std::string& path) {
    CheckPath(path);
    // A path ending in a separator, such as /saves/, has no file name.
    if (!std::filesystem::path(path).has_filename())
        throw InvalidDataError("absolute path does not contains file name!");
}

}  // namespace

std::vector<uint8_t> FileReaderWriter::Read(const std::string& absolutePath) {
    CheckReadable(absolutePath);
    return ReadFile(absolutePath);
}

std::future<std::vector<uint8_t>> FileReaderWriter::ReadAsync(const std::string& absolutePath) {
    CheckReadable(absolutePath);
    return std::async(std::launch::async, [absolutePath] { return ReadFile(absolutePath); });
}

bool FileReaderWriter::Write(const std::string& absolutePath, const std::vector<uint8_t>& bytes) {
    // The explicit span picks the other overload; passing the vector itself would call this one
    // again.
    return Write(absolutePath, std::span<const uint8_t>(bytes.data(), bytes.size()));
}

bool FileReaderWriter::Write(const std::string& absolutePath, std::span<const uint8_t> bytes) {
    CheckWritable(absolutePath);
    return Engine::Files::WriteAllBytesAtomic(absolutePath, bytes);
}

std::future<bool> FileReaderWriter::WriteAsync(const std::string& absolutePath, std::vector<uint8_t> bytes) {
    CheckWritable(absolutePath);
    // The task owns its path and bytes, so the caller's may go away before it runs.
    return std::async(std::launch::async, [absolutePath, data = std::move(bytes)] {
        return Engine::Files::WriteAllBytesAtomic(absolutePath, data);
    });
}

}  // namespace Game::Scripts::IO
