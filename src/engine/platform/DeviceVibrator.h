#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/NativeBridge.h"

namespace Engine {

// Stands in for a device vibration plug-in: the static methods "Vibrate" (duration in ms), "VibratePattern"
// (alternating off and on durations in ms, starting with off) and "Stop". Each call is recorded; the first
// rumble-capable game controller SDL has open is rumbled as well, when there is one. Main thread only.
class DeviceVibrator final : public NativePlugin {
public:
    struct Call {
        std::string method;
        std::vector<int64_t> args;
        bool operator==(const Call&) const = default;
    };

    using NativePlugin::CallStatic;
    // Throws NativeError for any other method, for a listener call, and for a negative duration.
    void CallStatic(std::string_view method, std::shared_ptr<NativeProxy> listener) override;
    void CallStatic(std::string_view method, std::span<const int64_t> args) override;

    // The calls made, oldest first.
    const std::vector<Call>& Record() const { return record_; }
    void ClearRecord() { record_.clear(); }

private:
    std::vector<Call> record_;
};

}  // namespace Engine
