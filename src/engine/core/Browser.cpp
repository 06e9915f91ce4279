/*
 * Passes a URL to SDL or, while the headless flag is set, appends it to a list in memory. Flag and
 * list share one function-local static, used without a lock.
 */
#include "engine/core/Browser.h"

#include <SDL.h>

#include "engine/io/Log.h"

namespace Engine {
namespace {
struct BrowserState {
    bool headless = true;
    std::vector<std::string> opened;
};
BrowserState& S() {
    static BrowserState s;
    return s;
}
}  // namespace

void Browser::OpenURL(const std::string& url) {
    if (S().headless) {
        S().opened.push_back(url);
        return;
    }
    // SDL answers 0 on success; a failure is only logged, so the caller gets no result.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Error("Browser: '" + Log::Excerpt(url) + "' could not be opened: " + SDL_GetError());
}

bool Browser::IsHeadless() { return S().headless; }
void Browser::SetHeadless(bool headless) { S().headless = headless; }
const std::vector<std::string>& Browser::Opened() { return S().opened; }

void Browser::ResetForTests() { S() = BrowserState{}; }

}  // namespace Engine
