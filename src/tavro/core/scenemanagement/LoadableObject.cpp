/*
 * Takes a task from not started to done and settles who runs its loading routine. DefaultLoader
 * sets loadPrepared; from then on GetEnumerator hands out a wait instead of a second loader. The
 * queueing methods put the task in PendingLoadables, while SceneOfferRegistry holds a task tied to
 * scenes until a switch asks it through TryShow. The identifier check and the progress text at the
 * end depend on no loading state.
 */
#include "tavro/core/scenemanagement/LoadableObject.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/scenes/SceneManager.h"
#include "tavro/core/scenemanagement/PendingLoadables.h"
#include "tavro/core/scenemanagement/SceneLoaderHooks.h"
#include "tavro/core/scenemanagement/SceneOfferRegistry.h"
#include "tavro/core/services/CoroutineHandler.h"
#include "tavro/core/utility/EditorBridge.h"
#include "tavro/core/utility/TavroDebugExtensions.h"

namespace Tavro {

using SceneManagement::PendingLoadables;
using SceneManagement::SceneOfferRegistry;
using Utility::TavroDebug;
using Utility::TavroDebugExtensions;

namespace {

constexpr std::string_view kBootScene = "InitScene";

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// A bracketed host is checked only for its closing bracket and some content: "[::1]" passes and
// "[]" does not. Other hosts must be ASCII, so an international name passes only in its encoded
// form.
bool IsHostName(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') return host.size() > 2 && host.back() == ']';
    for (char c : host)
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '-' && c != '.' && c != '_' && c != '%') return false;
    return host.front() != '.' && host.front() != '-';
}

Engine::Routine AwaitInstruction(std::shared_ptr<Engine::YieldInstruction> instruction) {
    co_await Engine::WaitFor(std::move(instruction));
}

// 0 .. 2 decimals in the shortest ordinary form, halves to even.
std::string FormatAmount(double value) {
    // With the default rounding mode 0.125 becomes 12.5, then 12, and gives 0.12, while 0.375
    // gives 0.38.
    double rounded = std::nearbyint(value * 100.0) / 100.0;
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    char buffer[64];
    // Without a precision to_chars writes the shortest digits that read back as the same double,
    // so 1.5 gives "1.5" and 3.0 gives "3".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace

LoadableObject::LoadableObject(std::string identifier) : m_identifier(std::move(identifier)) {}

std::shared_ptr<LoadableObject> LoadableObject::Self() { return shared_from_this(); }

// Takes the shared pointer by value so that the coroutine frame keeps the task alive across the
// wait.
Engine::Routine LoadableObject::DefaultLoader(std::shared_ptr<LoadableObject> self) {
    self->m_isDone = false;
    self->loadPrepared = true;
    self->m_loading = true;
    // The destructor also runs when the awaited routine throws or the frame is destroyed early, so
    // a WaitUntilDone on this task ends instead of waiting for good.
    struct LoadingFlag {
        LoadableObject& task;
        ~LoadingFlag() { task.m_loading = false; }
    } flag{*self};
    co_await self->GetInstruction();
    // A subclass can clear loadPrepared during its routine to leave the task not done; LoadAsync
    // and GetEnumerator will then start it afresh.
    if (self->loadPrepared) self->m_isDone = true;
}

Engine::Routine LoadableObject::GetEnumerator() {
    m_loadMode = modeLoadForNextScene;
    if (!loadPrepared) return DefaultLoader(Self());
    return AwaitInstruction(std::make_shared<WaitUntilDone>(Self()));
}

// Only marks the task: a loader already running is not stopped here, but a WaitUntilDone ends at
// its next check.
void LoadableObject::Dispose() { m_isDone = true; }

std::string LoadableObject::GetProgressBytesString() const {
    if (content_length == 0) return {};
    // Clamped, so that the product stays within the total.
    const double share = Engine::Mathf::Clamp01(progress());
    // Half of 3145728 bytes is 1572864, shown as "1.5/3 Mb".
    return BytesToString(static_cast<int64_t>(std::floor(share * static_cast<double>(content_length))),
                         content_length);
}

LoadableObject& LoadableObject::LoadForNextScene() {
    if (m_isDone) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "LoadableObject already loaded, but you try call LoadForNextScene().");
        return *this;
    }
    PendingLoadables::AddLoadable(Self());
    return *this;
}

LoadableObject& LoadableObject::LoadAsync() {
    // The loadPrepared test keeps a second call from running the loader again while the first is
    // under way.
    if (m_isDone || loadPrepared) return *this;
    m_loadMode = modeLoadAsync;
    CoroutineHandler::Start(DefaultLoader(Self()));
    return *this;
}

LoadableObject& LoadableObject::LoadOnZeroScene() {
    if (m_isDone) {
        TavroDebugExtensions::Error(TavroDebug::SceneLoader,
                                    "LoadableObject already loaded, but you try call LoadOnZeroScene().");
        return *this;
    }
    const bool editorIdle = Utility::EditorBridge::isEditor() && !Utility::EditorBridge::isPlaying();
    // An editor that is not playing starts the load even in the boot scene. A task that is already
    // started is only queued.
    if (!loadPrepared && (Engine::SceneManager::GetActiveScene().Name() != kBootScene || editorIdle)) LoadAsync();
    PendingLoadables::AddLoadable(Self());
    return *this;
}

LoadableObject& LoadableObject::SetNecessaryFor(SceneNames scenes) {
    if (m_isDone) return *this;
    // A switch to a matching scene is already under way, so the task is queued directly instead of
    // waiting to be asked as an offer.
    if (SceneManagement::SceneLoaderHooks::IsLoadingLevel() &&
        (scenes.empty() || scenes.contains(SceneManagement::SceneLoaderHooks::GetTargetSceneName()))) {
        PendingLoadables::AddLoadable(Self());
        if (dependent_scenes) SceneOfferRegistry::RemoveOffer(this);
    } else if (!dependent_scenes) {
        SceneOfferRegistry::AddOffer(Self());
    }
    // Replaced last, because the branches above test whether an earlier set was held.
    dependent_scenes = std::move(scenes);
    return *this;
}

LoadableObject& LoadableObject::ClearNecessaryAll() {
    if (m_isDone) return *this;
    // Undoes both ways of being needed, the offer and the queue entry; a loader that is already
    // running continues.
    SceneOfferRegistry::RemoveOffer(this);
    PendingLoadables::RemoveLoadable(*this);
    dependent_scenes.reset();
    return *this;
}

OfferReply LoadableObject::TryShow(const std::string& current_scene, const std::string& target_scene) {
    // With the set {"Shop"}, going from "Menu" to "Shop" queues the task, while reloading "Shop"
    // or going to "Arena" does not. An empty set matches any target other than the current scene.
    if (current_scene != target_scene && dependent_scenes &&
        (dependent_scenes->empty() || dependent_scenes->contains(target_scene)))
        PendingLoadables::AddLoadable(Self());
    return OfferReply::Skipped;
}

bool LoadableObject::IsValidURL() const {
    std::string_view url = m_identifier;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f' || c == '\\') return false;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view scheme = url.substr(0, colon);
    if (scheme.size() != 5) return false;
    // Setting bit 0x20 folds ASCII capitals, so 'H' (0x48) becomes 'h' (0x68) and "HTTPS" matches.
    for (size_t i = 0; i < 5; ++i)
        if ((scheme[i] | 0x20) != "https"[i]) return false;
    std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return false;
    rest.remove_prefix(2);
    // The authority ends at the first slash, question mark or hash, or with the text. User
    // information up to the last '@' is then dropped, so that a colon in it is not taken for the
    // port's.
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    // A port follows the last colon that is outside an IPv6 literal.
    const size_t portColon = authority.rfind(':');
    // In "[::1]" a bracket follows the last colon, so there is no port; in "[::1]:443" none
    // follows and the port is 443.
    if (portColon != std::string_view::npos && authority.find(']', portColon) == std::string_view::npos) {
        host = authority.substr(0, portColon);
        std::string_view port = authority.substr(portColon + 1);
        // Five digits give at most 99999, so the sum cannot overflow before the range check. An
        // empty port after the colon is accepted.
        if (port.size() > 5) return false;
        uint32_t value = 0;
        for (char c : port) {
            if (!IsAsciiDigit(c)) return false;
            value = value * 10 + static_cast<uint32_t>(c - '0');
        }
        if (value > 65535) return false;
    }
    return IsHostName(host);
}

std::string LoadableObject::BytesToString(int64_t current, int64_t total) {
    int32_t e = 0;
    int64_t unit = 1;
    // Dividing the total instead of multiplying the unit avoids overflow in the test. A total of
    // 1023 stays in bytes and 1024 becomes 1 Kb; 3145728 gives 3072, which passes for units 1 and
    // 1024 and ends at 1048576, or Mb.
    while (total / 1024 >= unit) {
        unit *= 1024;
        ++e;
    }
    std::string_view name = "b";
    switch (e) {
        case 1: name = "Kb"; break;
        case 2: name = "Mb"; break;
        case 3: name = "Gb"; break;
        default: break;
    }
    const auto divisor = static_cast<double>(unit);
    std::string text = FormatAmount(static_cast<double>(current) / divisor);
    text += '/';
    text += FormatAmount(static_cast<double>(total) / divisor);
    text += ' ';
    text += name;
    return text;
}

// ---- LoadableEnumerator -------------------------------------------------------------------------------

LoadableObject::LoadableEnumerator::LoadableEnumerator(Engine::Routine instruction_, std::string identifier)
    : LoadableObject(std::move(identifier)), instruction(std::move(instruction_)) {}

float LoadableObject::LoadableEnumerator::progress() const {
    // Only the fraction is kept: 5 s gives 1.5 and so 0.5. The value does not follow the routine's
    // real progress and drops back to 0 at each wrap.
    const float t = Engine::Time::time() * 0.3f;
    return Engine::Mathf::Clamp01(t - std::floor(t));
}

}  // namespace Tavro
