/*
 * Stores byte buffers as preference strings, turning bytes into characters and back one for one.
 * Reads reject a missing key before fetching the text. Both Write overloads and WriteAsync end in
 * the span overload, which holds the single check on byte values.
 */
#include "game/io/PreferencesReaderWriter.h"

#include <algorithm>
#include <exception>

#include "engine/io/Prefs.h"
#include "game/io/IoErrors.h"

namespace Game::Scripts::IO {
namespace {

std::vector<uint8_t> ReadKey(const std::string& key) {
    const std::string text = Engine::Prefs::GetString(key);
    return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace

std::vector<uint8_t> PreferencesReaderWriter::Read(const std::string& key) {
    if (!Engine::Prefs::HasKey(key)) throw KeyNotFoundError(key);
    return ReadKey(key);
}

std::future<std::vector<uint8_t>> PreferencesReaderWriter::ReadAsync(const std::string& key) {
    // The key is checked on the calling thread, so a missing key throws from this call and not
    // from the future. The lambda copies the key because the worker may outlive the caller's
    // string.
    if (!Engine::Prefs::HasKey(key)) throw KeyNotFoundError(key);
    return std::async(std::launch::async, [key] { return ReadKey(key); });
}

bool PreferencesReaderWriter::Write(const std::string& key, const std::vector<uint8_t>& bytes) {
    return Write(key, std::span<const uint8_t>(bytes.data(), bytes.size()));
}

bool PreferencesReaderWriter::Write(const std::string& key, std::span<const uint8_t> bytes) {
    // Checked before storing, so rejected data leaves the old value in place. Byte 127 passes; a
    // UTF-8 "é" (195, 169) is refused.
    if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b >= 128; }))
        throw FormatError(
            "Binary formatted data (bytes ranging from 0 to 255 instead of 0 to 127) is not supported in "
            "Preferences. Consider changing your serialization type or reader writer type.");
    Engine::Prefs::SetString(key, std::string(bytes.begin(), bytes.end()));
    return true;
}

std::future<bool> PreferencesReaderWriter::WriteAsync(const std::string& key, std::vector<uint8_t> bytes) {
    std::promise<bool> done;
    try {
        // The write has finished by the time the future is returned, so get() does not wait.
        done.set_value(Write(key, bytes));
    } catch (...) {
        done.set_exception(std::current_exception());
    }
    return done.get_future();
}

}  // namespace Game::Scripts::IO
