// Writes the game's synthesised sounds under the content root given on the command line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "soundgen/Sounds.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <content root>\n", argv[0]);
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / SoundGen::kFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    for (const auto& sound : SoundGen::Sounds()) {
        const auto bytes = SoundGen::MakeWav(sound.name);
        const fs::path target = folder / (sound.name + ".wav"), temporary = folder / (sound.name + ".wav.part");
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.flush()) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", temporary.c_str());
                return 1;
            }
        }
        // A build that stops half-way never leaves a torn clip for the game to load.
        fs::rename(temporary, target, ec);
        if (ec) {
            std::fprintf(stderr, "soundgen: cannot write %s: %s\n", target.c_str(), ec.message().c_str());
            return 1;
        }
    }
    return 0;
}
