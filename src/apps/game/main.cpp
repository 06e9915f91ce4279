// tavro-moto: the game. With a display it opens the game window; without one (or with --headless) it runs on
// the headless runner. Either way it reports what happened.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/FrameTimingManager.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Platform.h"
#include "engine/core/Startup.h"
#include "engine/core/Time.h"
#include "engine/debug/Gizmos.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/platform/GameWindow.h"
#include "engine/platform/WindowRunner.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"
#include "engine/scenes/SceneManager.h"
#include "game/common/GameContext.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/audio/AudioController.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/LocalizationManager.h"
#include "tavro/core/localization/LocalizationStorage.h"
#include "tavro/core/localization/LocalizationText.h"
#include "tavro/core/scenemanagement/SceneLoaderBase.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/services/ServiceContainer.h"
#include "game/common/playerprogress/PlayerProgressService.h"
#include "game/currency/CurrencyManager.h"
#include "game/inventory/InventoryManager.h"
// The headless ride on a road scene.
#include "content/ride/HeadlessRide.h"
#include "engine/core/Resources.h"
#include "tavro/core/TavroSettings.h"

namespace {

// Filled in stages: event handlers add scenes and transition lines during the run, a queued action
// sets queueFrame, and Snapshot fills in the rest before the runner quits. The defaults are what
// gets printed when a service is absent.
struct Report {
    std::vector<std::string> scenes;
    std::vector<std::string> transition;  // each step of the scene switches, with frame and real time
    std::vector<std::string> agents;
    int queueFrame = -1;  // frame in which an action queued from a worker thread ran
    // Becomes "new" or "loaded" once the progress service is found. If it is still "none" at the
    // end, the program exits with 1.
    std::string progress = "none";
    long long coins = 0;
    long long items = 0;
    int canvases = 0;         // in the active scene
    std::string frameTiming;  // where frame timings come from, with the latest frame's CPU time
    std::string language;     // detected, with the device's
    std::string textTable;    // the loaded table's language and size
    std::string audioDevice;
    size_t sounds = 0;        // held by the localization storage
    std::string music;        // the music group's sounds, with their and the saved music volume
};

// Builds one line: an entry per playing sound joined by "; ", then the saved music volume if there
// is one, then the active scene. With no sound and no progress it reads "none playing in" and the
// scene name.
std::string MusicText() {
    using Game::Scripts::Common::GameContext;
    char text[192];
    std::string line;
    auto& group = Tavro::AudioController::GetGroup(Tavro::StreamGroup::MUSIC);
    for (const auto& sound : group.GetAllPlaying()) {
        // An empty line marks the first entry, which gets no separator. snprintf cuts an overlong
        // entry to fit the buffer, and a sound without a clip shows as "?".
        std::snprintf(text, sizeof text, "%s%s in %s%s, volume %.2f (group %.2f)", line.empty() ? "" : "; ",
                      sound.Clip() ? sound.Clip()->Name().c_str() : "?", group.Name().c_str(),
                      sound.Loop() ? " looping" : "", static_cast<double>(sound.Volume()),
                      static_cast<double>(group.Volume()));
        line += text;
    }
    if (line.empty()) line = "none playing";
    // Checks for the context before asking it for a service. A missing service or progress just
    // leaves the saved volume out.
    auto* service = GameContext::HasInstance() ? GameContext::PlayerProgressService() : nullptr;
    if (service && service->Progress()) {
        std::snprintf(text, sizeof text, ", saved music volume %.2f",
                      static_cast<double>(service->Progress()->AudioSettings.VolumeMusic.Value()));
        line += text;
    }
    return line + " in " + Engine::SceneManager::GetActiveScene().Name();
}

// Reads the live scene, services and audio state, so it has to run after the last frame and before
// Quit. It is meant to be called once per report, since the canvas count and the agent list are
// added to, not replaced.
void Snapshot(Report& report) {
    using Game::Scripts::Common::GameContext;
    for (auto* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
        report.canvases += static_cast<int>(root->GetComponentsInChildren<Engine::Canvas>(true).size());
    Engine::FrameTimingManager::CaptureFrameTimings();
    Engine::FrameTiming timing;
    char text[96];
    // The call returns how many timings it wrote, so timing is read only when that is 1.
    if (Engine::FrameTimingManager::GetLatestTimings(1, &timing) == 1)
        std::snprintf(text, sizeof text, "FrameTimingManager (last frame %.2f ms CPU)", timing.cpuFrameTime);
    else
        std::snprintf(text, sizeof text, "FrameTimingManager (no frame captured)");
    report.frameTiming = text;
    report.language = Languages::NameOf(Tavro::LocalizationManager::GetLanguage()) + " (device " +
                      Engine::Platform::DeviceLocale() + ")";
    // A null table means no texts are loaded, and the report then says "none".
    if (const auto* table = Tavro::LocalizationManager::localization_text())
        report.textTable = Languages::NameOf(table->loaded_lang) + ", " + std::to_string(table->data.size()) + " texts";
    else
        report.textTable = "none";
    if (!Engine::AudioDevice::IsAvailable())
        report.audioDevice = "none (silent)";
    else
        report.audioDevice = Engine::AudioDevice::ActiveOutput() == Engine::AudioOutput::Loopback
                                 ? "loopback (rendered from the frame time)"
                                 : "system output";
    if (const auto* storage = Tavro::LocalizationManager::storage()) report.sounds = storage->SoundCount();
    report.music = MusicText();
    // The service container is a root object in the scene that survives scene switches, so it has
    // to be looked for there and not in the active scene.
    for (auto* root : Engine::SceneManager::DontDestroyOnLoadScene().GetRootGameObjects()) {
        // The container is recognised by name. Its live components, apart from the transform, are
        // the agents listed in the report.
        if (root->Name() != Tavro::ServiceContainer::kContainerName) continue;
        for (auto& component : root->Components())
            if (component->IsAlive() && !dynamic_cast<Engine::Transform*>(component.get()))
                report.agents.push_back(Tavro::TypeNames::ShortName(typeid(*component)));
    }
    // Without a game context the progress, coins and items keep their defaults, and main turns the
    // remaining "none" into a failing exit code.
    if (!GameContext::HasInstance()) return;
    if (auto* service = GameContext::PlayerProgressService())
        report.progress = service->LoadedFromStore() ? "loaded" : "new";
    if (auto* wallet = GameContext::CurrencyManager())
        report.coins = wallet->GetCurrency(Game::Scripts::Currency::CurrencyType::Coins);
    if (auto* inventory = GameContext::InventoryManager()) report.items = inventory->Count();
}

const char* StepText(Tavro::SceneManagement::TransitionStep step) {
    using Tavro::SceneManagement::TransitionStep;
    // There is no default case, so a compiler with switch warnings points out a newly added step.
    // The "?" below covers a value outside the enum.
    switch (step) {
        case TransitionStep::FadeBegins: return "fade begins";
        case TransitionStep::ScreenObscured: return "screen obscured";
        case TransitionStep::OffersAsked: return "offers asked";
        case TransitionStep::LoadStarted: return "scene load started";
        case TransitionStep::Activated: return "activation";
        case TransitionStep::ScreenClearing: return "screen clearing";
        case TransitionStep::Ended: return "transition end";
    }
    return "?";
}

// The fixed widths keep the columns aligned, for example "frame   12   0.250 s  fade begins". The
// time is real time since start-up, not game time, and text beyond the buffer is cut off.
void AddTransitionLine(Report& report, const std::string& what) {
    char line[160];
    std::snprintf(line, sizeof line, "frame %4d  %6.3f s  %s", Engine::Time::FrameCount(),
                  static_cast<double>(Engine::Time::RealtimeSinceStartup()), what.c_str());
    report.transition.emplace_back(line);
}

// Follows every scene switch step by step.
void FollowTransitions(Report& report) {
    using namespace Tavro::SceneManagement;
    // The handler holds a reference to the report, so the report must outlive the runner.
    // Subscribe before Boot, or the first switch goes unrecorded.
    SceneLoaderBase::OnTransitionStep() += [&report](const TransitionHandler& handler, TransitionStep step) {
        std::string what = StepText(step);
        // The active scene is still the one being left at this step, so it can be printed as the
        // origin. On Activated the same call gives the scene that was entered.
        if (step == TransitionStep::FadeBegins)
            what += ": " + Engine::SceneManager::GetActiveScene().Name() + " -> " + handler.GetTargetScene() + " (" +
                    Tavro::TypeNames::ShortName(typeid(handler)) + ")";
        // The reply may be absent, in which case the step is listed without one.
        if (step == TransitionStep::OffersAsked && handler.GetOfferReply())
            what += " (" + Tavro::Enums::ToString(*handler.GetOfferReply()) + ")";
        if (step == TransitionStep::Activated) what += ": " + Engine::SceneManager::GetActiveScene().Name() + " active";
        AddTransitionLine(report, what);
    };
    // Progress goes into the same list as the steps, so the report shows the load figures in order
    // between them.
    SceneLoaderBase::OnLoadProgressChange() += Engine::Action<float>([&report](float progress) {
        char what[32];
        std::snprintf(what, sizeof what, "load progress %.2f", static_cast<double>(progress));
        AddTransitionLine(report, what);
    });
}

// Pass null when there is no window; the GL version and renderer name are then left out.
std::string RendererText(const Engine::GameWindow* window) {
    std::string text = Engine::RenderPipeline::Backend().Name();
    if (window) text += ", " + window->GLVersion() + ", " + window->GLRenderer();
    return text + ", " + std::to_string(Engine::RenderPipeline::LastFrameStats().drawCalls) +
           " draw calls in the last frame";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tavro Moto"};
    bool headless = false;
    // Zero stands for "not given": the run length then comes from --seconds or, in a window, from
    // the user closing it.
    int frames = 0;
    double seconds = 3.0;
    std::string platform = "Desktop";
    std::string dataDir;
    std::string screenshot;
    std::string sizeText = "1280x720";
    app.add_flag("--headless", headless, "Run without a window on the headless runner");
    app.add_option("--frames", frames, "Frames to run; overrides --seconds")
        ->check(CLI::NonNegativeNumber);
    // The option is kept because its count tells an explicit "--seconds 3" from the default of
    // 3.0. In a window the first stops after three seconds and the second runs until closed.
    auto* secondsOption = app.add_option("--seconds", seconds,
                                         "Seconds of game time to run (headless default 3; a window runs until closed)")
                              ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--platform", platform, "Running platform: Desktop, Android, IPhone, Editor");
    app.add_option("--data-dir", dataDir, "Persistent-data folder");
    std::string sceneName;
    std::string input;
    app.add_option("--scene", sceneName, "Scene the loader switches to after the boot");
    app.add_option("--input", input, "Ride script to replay once the scene is active");
    app.add_option("--screenshot", screenshot, "Write frame --frames (default 1) as a PNG, then quit; needs a display");
    app.add_option("--size", sizeText, "Window size WIDTHxHEIGHT (default 1280x720)");
    bool gizmos = false;
    app.add_flag("--gizmos", gizmos, "Draw the debug lines in the game view");
    // Returns from main on a parse error or a help request, so nothing below has been set up by
    // then.
    CLI11_PARSE(app, argc, argv);
    // NaN is neither below nor above a limit, so a range check made of such comparisons lets it
    // through. It is turned away here, before it can serve as a run length.
    if (!std::isfinite(seconds)) {
        std::fprintf(stderr, "--seconds must be a number of seconds\n");
        return 2;
    }
    const auto size = Engine::GameWindow::ParseSize(sizeText);
    if (!size) {
        std::fprintf(stderr, "--size must be WIDTHxHEIGHT, e.g. 1280x720\n");
        return 2;
    }

    auto parsed = Engine::Platform::Parse(platform);
    if (!parsed) {
        std::fprintf(stderr, "Unknown platform '%s'\n", platform.c_str());
        return 2;
    }
    // With --headless the display is not even looked for.
    const bool windowed = !headless && Engine::GameWindow::DisplayAvailable();
    if (!screenshot.empty() && !windowed) {
        std::fprintf(stderr, "--screenshot needs a display (%s); try xvfb-run -a\n",
                     headless ? "--headless was given" : "none found");
        return 2;
    }
    // A screenshot needs at least one frame, and this keeps the later frames - 1 from going below
    // zero.
    if (!screenshot.empty() && frames == 0) frames = 1;
    Engine::Platform::SetCurrent(*parsed);
    // Must come before the log file is created, because the log's path is built from this folder.
    if (!dataDir.empty()) Engine::Paths::SetPersistentDataPath(dataDir);
    Engine::Gizmos::SetDrawEnabled(gizmos);

    Engine::Log::SetMinimumConsoleLevel(Engine::LogLevel::Warning);
    // Held in a variable because removing the sink later takes the same pointer.
    auto fileLog = std::make_shared<Engine::FileSink>(Engine::Paths::PersistentDataPath() + "/player.log");
    Engine::Log::AddSink(fileLog);

    // A ride on the chosen scene: the given script, else the scene's default one under content/rides/.
    Content::Ride::HeadlessRide ride;
    if (!sceneName.empty()) {
        // Checked before a window opens or the runner boots, so a mistyped name ends the program
        // early.
        if (!Engine::SceneManager::CanLoad(sceneName)) {
            std::fprintf(stderr, "Unknown scene '%s'\n", sceneName.c_str());
            return 2;
        }
        // Set before Boot, so that the loader finds the chosen scene instead of the configured
        // one.
        Tavro::TavroSettings::settings().first_scene_name = sceneName;
        // An explicit --input wins. Otherwise scene "Level_1" looks for "rides/Level_1.ride", and
        // if there is no such file the input stays empty and the scene runs without a ride.
        if (input.empty()) input = Engine::Resources::FindContentFile("rides/" + sceneName + ".ride").value_or("");
    }
    if (!input.empty()) {
        std::string error;
        if (!ride.LoadScriptFile(input, error)) {
            std::fprintf(stderr, "--input: %s\n", error.c_str());
            return 2;
        }
        // The ride waits for its scene to load. Without --scene that is the first scene from the
        // settings. The ride is declared ahead of the runners, so it outlives them.
        ride.AttachOnLoad(sceneName.empty() ? Tavro::TavroSettings::settings().first_scene_name : sceneName);
    }

    // Constructed in either mode but opened only for a windowed run.
    Engine::GameWindow window;
    // The system output is asked for only when the game is played in a window; screenshot and
    // headless runs leave the preference alone.
    if (windowed && screenshot.empty()) Engine::AudioDevice::SetPreferredOutput(Engine::AudioOutput::System);
    if (windowed) {
        std::string error;
        Engine::GameWindow::Options options;
        options.size = *size;
        // A screenshot run has no need to wait for the display's refresh between frames.
        options.vsync = screenshot.empty();
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "No game window: %s\n", error.c_str());
            Engine::Log::RemoveSink(fileLog);
            return 2;
        }
    }

    Report report;
    // Stays 0 for a good run. A failed screenshot or missing progress makes it 1, while bad
    // arguments and a window that does not open return 2 directly.
    int exitCode = 0;
    // Both runners boot, step and quit alike; the window's also pumps events and presents.
    auto run = [&](auto& runner) {
        // Added before Boot so that scenes loaded while booting are listed too.
        Engine::SceneManager::sceneLoaded().Add(
            [&](Engine::Scene scene, Engine::LoadSceneMode) { report.scenes.push_back(scene.Name()); });
        FollowTransitions(report);
        runner.Boot();
        Engine::FrameTimingManager::CaptureFrameTimings();  // recording starts with the first use
        // Work finished elsewhere reaches the game through the main-thread queue.
        Tavro::NextFrameCall::CheckAgent();
        // The join makes sure the action is queued before the first frame below is stepped. The
        // worker only queues it; the write to the report happens when the queue is drained.
        std::thread([&report] {
            Tavro::NextFrameCall::Add([&report] { report.queueFrame = Engine::Time::FrameCount(); });
        }).join();
        // The generic lambda is compiled once per runner type, and the branch not taken is
        // discarded, so the headless runner does not need the capture and run-until-closed calls.
        // The decay strips the reference from the parameter's type, without which the comparison
        // would fail.
        if constexpr (std::is_same_v<std::decay_t<decltype(runner)>, Engine::WindowRunner>) {
            if (!screenshot.empty()) {
                // The capturing step is itself a frame: --frames 5 runs four frames here and
                // captures the fifth.
                runner.RunFrames(frames - 1);
                auto shot = runner.StepAndCapture();
                // An empty capture is caught first, so it is not dereferenced. A failure sets the
                // exit code, but the report is still printed.
                if (!shot || !Engine::Files::WriteAllBytesAtomic(screenshot, shot->EncodeToPNG())) {
                    std::fprintf(stderr, "--screenshot: could not write %s\n", screenshot.c_str());
                    exitCode = 1;
                }
            } else if (frames > 0) {
                runner.RunFrames(frames);
            } else if (secondsOption->count() > 0) {
                runner.RunSeconds(seconds);
            } else {
                runner.RunUntilClosed();
            }
        } else {
            // There is no window to close here, so the run needs a limit: the frame count if
            // given, otherwise the seconds with their default of 3.
            if (frames > 0)
                runner.RunFrames(frames);
            else
                runner.RunSeconds(seconds);
        }
        // Taken before Quit, while the scene and the services it reads still exist.
        Snapshot(report);
        std::printf("Tavro Moto (%s, %s)\n", windowed ? "window" : "headless",
                    Engine::Platform::Name(Engine::Platform::Current()));
        std::printf("  data folder:     %s\n", Engine::Paths::PersistentDataPath().c_str());
        std::printf("  screen:          %dx%d %s\n", Engine::Screen::Width(), Engine::Screen::Height(),
                    Engine::Screen::Width() >= Engine::Screen::Height() ? "landscape" : "portrait");
        std::printf("  renderer:        %s\n", RendererText(windowed ? &window : nullptr).c_str());
        std::printf("  scenes entered: ");
        for (auto& s : report.scenes) std::printf(" %s", s.c_str());
        std::printf("\n");
        std::printf("  scene switches:\n");
        for (auto& line : report.transition) std::printf("    %s\n", line.c_str());
        // Goes over the results once per stage so that each stage gets its own line. "after " has
        // a trailing space to line up with "before".
        for (auto stage : {Engine::StartupStage::BeforeSceneLoad, Engine::StartupStage::AfterSceneLoad}) {
            std::printf("  start-up %s:", stage == Engine::StartupStage::BeforeSceneLoad ? "before" : "after ");
            // A step that did not complete is followed by its failure text in brackets.
            for (auto& r : Engine::Startup::Results())
                if (r.stage == stage)
                    std::printf(" %s%s", r.name.c_str(), r.completed ? "" : (" (stopped: " + r.failure + ")").c_str());
            std::printf("\n");
        }
        std::printf("  ServiceContainer:");
        for (auto& a : report.agents) std::printf(" %s", a.c_str());
        // The temporary string lives until the end of the full printf statement, so its c_str()
        // stays valid while printing.
        std::printf("\n  main-thread queue: %s\n",
                    report.queueFrame > 0
                        ? ("drained (a worker thread's action ran in frame " + std::to_string(report.queueFrame) + ")")
                              .c_str()
                        : "not drained");
        std::printf("  language:        %s\n", report.language.c_str());
        std::printf("  text table:      %s\n", report.textTable.c_str());
        std::printf("  audio device:    %s\n", report.audioDevice.c_str());
        std::printf("  sounds loaded:   %zu\n", report.sounds);
        std::printf("  music:           %s\n", report.music.c_str());
        std::printf("  progress:        %s\n", report.progress.c_str());
        std::printf("  coins:           %lld\n", report.coins);
        std::printf("  items:           %lld\n", report.items);
        std::printf("  canvases:        %d in %s\n", report.canvases,
                    Engine::SceneManager::GetActiveScene().Name().c_str());
        std::printf("  frame timing:    %s\n", report.frameTiming.c_str());
        std::printf("  frames run:      %d (%.2f s of game time)\n", runner.FramesRun(), Engine::Time::TimeAsDouble());
        if (!input.empty()) std::printf("%s", ride.Describe().c_str());
        // Noted before Quit, because it decides on a line that is printed afterwards.
        const bool raced = ride.Report().race.has_value();
        // Ends the scene, which can still change the stored coins. The wallet is therefore read
        // from the preferences after this call and may differ from the coins printed above.
        runner.Quit();
        // The level banks the unfinished run as its scene ends.
        if (raced)
            std::printf("  wallet at exit:  %d coins\n", Engine::Prefs::GetInt("Currency/Coins", 0));
        // Printed after Quit so that saves made during shutdown are counted.
        std::printf("  store flushes:   %d\n", Engine::Prefs::SaveCount());
        // Lets a calling script notice a run in which the progress service did not come up.
        if (report.progress == "none") exitCode = 1;
    };
    // The two runners have different types, so each branch creates its own and hands it to the
    // generic lambda.
    if (windowed) {
        Engine::WindowRunner::Options options;
        // Uses fixed timing for a screenshot, so the chosen frame does not depend on how fast the
        // machine draws.
        if (!screenshot.empty()) options.timing = Engine::WindowRunner::Timing::Fixed;
        Engine::WindowRunner runner(window, options);
        run(runner);
    } else {
        Engine::HeadlessRunner runner;
        run(runner);
    }
    // The runner that used the window was local to the block above, so it is already gone when the
    // window closes.
    window.Close();
    Engine::Log::RemoveSink(fileLog);
    return exitCode;
}
