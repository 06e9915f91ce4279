#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "support/EngineFixture.h"

namespace TestSupport {

// Sounds render through the loopback device with the capture on; one frame is 800 sample frames.
class AudioTest : public EngineTest {
protected:
    static constexpr int kRate = Engine::AudioDevice::kLoopbackFrequency;
    static constexpr int kFrameSamples = kRate / 60;

    void SetUp() override {
        EngineTest::SetUp();
        Engine::AudioListener::SetPause(false);
        Engine::AudioListener::SetVolume(1.0f);
        Runner().SetFrameTime(1.0f / 60.0f);
        Engine::AudioDevice::SetCaptureEnabled(true);
    }
    void TearDown() override {
        Engine::AudioListener::SetPause(false);
        EngineTest::TearDown();
    }

    // A 1 kHz sine of half full scale.
    static std::unique_ptr<Engine::AudioClip> Tone(float seconds, int channels = 1, std::string name = "tone") {
        auto frames = static_cast<size_t>(seconds * kRate);
        std::vector<int16_t> data(frames * static_cast<size_t>(channels));
        for (size_t i = 0; i < frames; ++i) {
            double v = 0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate);
            for (int c = 0; c < channels; ++c) data[i * channels + c] = static_cast<int16_t>(std::lround(v * 32767));
        }
        return Engine::AudioClip::Create(std::move(name), channels, kRate, std::move(data));
    }

    // Renders `frames` engine frames and answers the loudest sample heard in them.
    float Peak(int frames) {
        Engine::AudioDevice::ClearLoopbackSamples();
        Runner().RunFrames(frames);
        const auto& heard = Engine::AudioDevice::LoopbackSamples();
        float peak = 0.0f;
        for (float v : heard) peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // Loudest sample of each channel in what was captured.
    std::pair<float, float> ChannelPeaks() {
        const auto& heard = Engine::AudioDevice::LoopbackSamples();
        float left = 0.0f, right = 0.0f;
        for (size_t i = 0; i + 1 < heard.size(); i += 2) {
            left = std::max(left, std::fabs(heard[i]));
            right = std::max(right, std::fabs(heard[i + 1]));
        }
        return {left, right};
    }
};

}  // namespace TestSupport
