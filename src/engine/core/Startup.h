#pragma once
#include <functional>
#include <string>
#include <vector>

namespace Engine {

enum class StartupStage { BeforeSceneLoad, AfterSceneLoad };

// Start-up methods, run once per stage; each is caught and logged so the others still run.
class Startup {
public:
    static void BeforeSceneLoad(std::string name, std::function<void()> fn);
    static void AfterSceneLoad(std::string name, std::function<void()> fn);
    static void Run(StartupStage stage);
    // Tests run the engine without the registered start-up methods unless they ask for them.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    static std::vector<std::string> Names(StartupStage stage);

    struct Result {
        std::string name;
        StartupStage stage;
        bool completed;       // false when it threw
        std::string failure;  // the exception's message
    };
    // What the runs so far did, in order.
    static const std::vector<Result>& Results();
    static void ClearResults();
};

// Static registration of a start-up method.
struct StartupRegistration {
    StartupRegistration(StartupStage stage, const char* name, void (*fn)()) {
        if (stage == StartupStage::BeforeSceneLoad)
            Startup::BeforeSceneLoad(name, fn);
        else
            Startup::AfterSceneLoad(name, fn);
    }
};

}  // namespace Engine
