/*
 * Implements the non-template helpers of Utils, from text and random values to stored times,
 * logging and fades. The installation id and the stored times live in Engine::Prefs, and each
 * write is followed by NextFrameCall::SavePrefs. SetCurrentTimeToPref and HasTimePassed form a
 * pair: the first writes a local time as decimal text, the second parses that text and compares it
 * with the local time now. FadeAction gets its speed from CalcMultiplier.
 */
#include "tavro/core/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/core/DateTimeCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Log.h"
#include "engine/io/Prefs.h"
#include "engine/math/Mathf.h"
#include "engine/math/Saturating.h"
#include "engine/render/Camera.h"
#include "engine/routines/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/Md5.h"
#include "tavro/core/services/NextFrameCall.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro {

namespace {

constexpr const char* kUidKey = "UID";
constexpr const char* kHex = "0123456789abcdef";

int64_t LocalNowTicks() {
    // The offset is in seconds and a tick is 100 ns, so an offset of 3600 adds 36,000,000,000
    // ticks.
    return Engine::Clock::UtcNow().Ticks() + Engine::Clock::UtcOffsetSeconds() * Engine::DateTime::TicksPerSecond;
}

std::string NewGuidText() {
    // Four 32-bit draws fill the 16 bytes. They come from random_device, so making an id does not
    // advance Engine::Random::Global().
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t r = device();
        std::memcpy(bytes.data() + i, &r, 4);
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 group the digits 8-4-4-4-12, 36 characters in all.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace

std::string Utils::UnencodeHtml(std::string_view text) {
    std::string out(text);
    size_t position = 0;
    while ((position = out.find("&#", position)) != std::string::npos) {
        size_t end = out.find(';', position + 2);
        if (end == std::string::npos) break;
        // position stays put, since the erase moves the following text there: "it&#39;s" loses 5
        // characters at 2 and becomes "its".
        out.erase(position, end - position + 1);
    }
    return out;
}

float Utils::GetAspectDelta(float min_aspect, float max_aspect) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return 0.0f;
    const float lo = std::min(min_aspect, max_aspect);
    const float hi = std::max(min_aspect, max_aspect);
    const float a = Engine::Mathf::Clamp(camera->Aspect(), lo, hi);
    // For bounds 1.5 and 2 an aspect of 1.75 gives (0.875 - 0.75) * 4 = 0.5.
    return (a / hi - lo / hi) * (1.0f / (1.0f - lo / hi));
}

bool Utils::RandomBool() { return Engine::Random::Global().Value() > 0.5f; }

std::string Utils::GetUID() {
    // A key holding no text (or an empty one) counts as missing: the id must never be empty.
    std::string uid = Engine::Prefs::GetString(kUidKey);
    if (!uid.empty()) return uid;
    uid = NewGuidText();
    Engine::Prefs::SetString(kUidKey, uid);
    NextFrameCall::SavePrefs();
    return uid;
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) { return Md5::HexDigest(strToEncrypt); }

void Utils::SetCurrentTimeToPref(std::string_view prefKey) {
    const int64_t data = Engine::DateTimeCodec::ToLocalBinary(Engine::Clock::UtcNow());
    Engine::Prefs::SetString(prefKey, std::to_string(data));
    NextFrameCall::SavePrefs();
}

bool Utils::HasTimePassed(std::string_view prefKey, int32_t days, bool defVal) {
    int64_t ticks;
    // The product overflows from 10,675,200 days on; it is then pinned to the int64 limit of the
    // same sign, so a huge delay stays huge instead of wrapping negative.
    if (__builtin_mul_overflow(static_cast<int64_t>(days), Engine::DateTime::TicksPerDay, &ticks))
        ticks = days > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return HasTimePassed(prefKey, TimeSpan(ticks), defVal);
}

bool Utils::HasTimePassed(std::string_view prefKey, TimeSpan delay, bool defVal) {
    std::string text = Engine::Prefs::GetString(prefKey);
    if (text.empty()) return defVal;
    int64_t data = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), data);
    // from_chars stops at the first character it can't use, so the end check rejects text such as
    // "12x" that only begins with a number.
    if (error != std::errc() || end != text.data() + text.size()) return defVal;
    auto stored = Engine::DateTimeCodec::FromBinary(data, Engine::Clock::UtcOffsetSeconds());
    if (!stored) return defVal;
    // Both sides are local ticks. The saturating add keeps a delay at the int64 maximum from
    // wrapping round, which would make it pass at once.
    return LocalNowTicks() > Engine::SaturatingAdd<int64_t>(stored->Ticks(), delay.count());
}

void Utils::LogException(const std::exception& e, std::string_view prefix) { CatchedException::Log(prefix, e); }

void Utils::LogException(std::exception_ptr e, std::string_view prefix) { CatchedException::Log(prefix, std::move(e)); }

float Utils::GetClipLength(const Engine::Animator& animator, std::string_view clipName) {
    const auto& controller = animator.RuntimeAnimatorController();
    if (const Engine::AnimationClip* clip = controller ? controller->FindClip(clipName) : nullptr) return clip->Length();
    Engine::Log::Error("Animator [" + animator.Name() + "] have no clip with name: " + std::string(clipName));
    return 0.0f;
}

// Parameters are taken by value because the coroutine's frame must keep its own copies across
// suspensions.
Engine::Routine Utils::FadeAction(Engine::Ref<Engine::CanvasGroup> group, float target, float duration,
                                  Engine::Action<> callback, bool toggle_object) {
    if (!group) co_return;
    target = Engine::Mathf::Clamp01(target);
    if (target > 0.99f && toggle_object) group->gameObject()->SetActive(true);
    if (duration > 0.0f) {
        // The speed is fixed from the starting distance, which keeps the fade linear: 0.2 to 1 in
        // 2 seconds gives 0.4 a second. The loop ends on exact equality, so it relies on
        // MoveTowards landing on target and not stepping past it.
        const float speed = CalcMultiplier(group->Alpha(), target, duration);
        while (group->Alpha() != target) {
            group->SetAlpha(
                Engine::Mathf::MoveTowards(group->Alpha(), target, Engine::Time::UnscaledDeltaTime() * speed));
            co_await Engine::NextFrame{};
            // The group can be destroyed while the routine is suspended, so it is tested again
            // before the next use.
            if (!group) co_return;
        }
    } else {
        group->SetAlpha(target);
    }
    // Deactivation comes before the callback, so the callback finds the object already switched
    // off.
    if (toggle_object && target < 0.01f) group->gameObject()->SetActive(false);
    if (callback) callback();
}

float Utils::CalcMultiplier(float current, float target, float duration) {
    if (duration == 0.0f) return 0.0f;
    return (1.0f / duration) * std::fabs(target - current);
}

float Utils::CalcMultiplier(const Engine::Vector3& current, const Engine::Vector3& target, float duration) {
    if (duration == 0.0f) return 0.0f;
    return (1.0f / duration) * Engine::Vector3::Distance(current, target);
}

bool Utils::isEditor() { return Utility::EditorBridge::isEditor(); }

Engine::RuntimePlatform Utils::GetTargetPlatform() { return Utility::EditorBridge::GetTargetPlatform(); }

std::string Utils::GetApplicationBundle(Engine::RuntimePlatform platform) {
    return Utility::EditorBridge::GetApplicationBundle(platform);
}

}  // namespace Tavro
