#pragma once
#include <cstdint>

namespace Engine {

// Facts about the device's hardware; the machine's own until a test sets them.
class SystemInfo {
public:
    // Main memory in megabytes.
    static int32_t SystemMemorySize();
    static void SetSystemMemorySize(int32_t megabytes);

    static void ResetForTests();
};

}  // namespace Engine
