#pragma once

namespace Marwendi {

class Bootstrapper {
public:
    static constexpr const char* TemplateName = "Systems";
    static constexpr const char* InstanceName = "[BOOT] Systems";
    // Start-up method before the first scene: the boot template, kept for the whole run.
    static void Execute();
};

}  // namespace Marwendi
