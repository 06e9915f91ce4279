#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The game's sounds, synthesised: each is written as "<kFolder>/<name>.wav" under the generated content root.
namespace SoundGen {

// The language-independent sounds' resource folder.
inline constexpr const char* kFolder = "Sounds/NonLanguage";

struct SoundInfo {
    std::string name;  // the name the game plays it by, also the file name
    bool loop;         // written to repeat seamlessly
};

const std::vector<SoundInfo>& Sounds();

// 16-bit mono PCM WAV bytes of the named sound; empty for a name not in Sounds().
std::vector<uint8_t> MakeWav(const std::string& name);

}  // namespace SoundGen
