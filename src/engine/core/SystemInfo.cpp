/*
 * Answers the memory size from an optional override if one is set, else asks SDL on each call. Any
 * set value counts, even 0, until the reset.
 */
#include "engine/core/SystemInfo.h"

#include <SDL.h>

#include <optional>

namespace Engine {
namespace {
std::optional<int32_t>& MemoryOverride() {
    static std::optional<int32_t> megabytes;
    return megabytes;
}
}  // namespace

int32_t SystemInfo::SystemMemorySize() {
    if (MemoryOverride()) return *MemoryOverride();
    return SDL_GetSystemRAM();
}
void SystemInfo::SetSystemMemorySize(int32_t megabytes) { MemoryOverride() = megabytes; }
void SystemInfo::ResetForTests() { MemoryOverride().reset(); }

}  // namespace Engine
