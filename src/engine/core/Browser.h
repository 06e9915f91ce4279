#pragma once
#include <string>
#include <vector>

namespace Engine {

// Opens addresses in the system browser. Headless runs (the default, and every test) record them instead, so
// nothing leaves the machine; a windowed run switches to the system's opener. Main thread only.
class Browser {
public:
    static void OpenURL(const std::string& url);

    static bool IsHeadless();
    static void SetHeadless(bool headless);
    // The addresses a headless run was asked to open, oldest first.
    static const std::vector<std::string>& Opened();

    // Headless, with nothing recorded.
    static void ResetForTests();
};

}  // namespace Engine
