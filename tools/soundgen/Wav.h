#pragma once
#include <cstdint>
#include <vector>

#include "soundgen/Synth.h"

namespace SoundGen {

// Scales the sound so its largest sample sits at `peak` (of full scale) and rounds it to 16 bits.
std::vector<int16_t> ToPcm(const Buffer& sound, double peak);

// A canonical 44-byte-header RIFF/WAVE file: PCM, mono, 16 bits.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace SoundGen
