#pragma once
#include <exception>
#include <typeinfo>

namespace Tavro {

// The start-up guard that the framework's after-scene-load start-up methods ask first.
class AwakeStatic {
public:
    // Ends a start-up method when the settings switch start-up methods off.
    class SkipAwakeStatic : public std::exception {
    public:
        const char* what() const noexcept override { return "by Tavro Settings."; }
    };

    // True until the settings asset is loaded, then its static_awake_initialization.
    static inline bool enabled = true;

    // Returns while enabled, else throws SkipAwakeStatic. The target names the caller and is not used.
    static void Done(const std::type_info& target);
};

}  // namespace Tavro
