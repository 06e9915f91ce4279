#include "tavro/core/Utils.h"

#include <array>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/Clock.h"
#include "engine/core/DateTime.h"
#include "engine/io/Prefs.h"
#include "tavro/core/CatchedException.h"
#include "tavro/core/utility/EditorBridge.h"

namespace Tavro {

namespace {

constexpr const char* kUidKey = "UID";
constexpr const char* kHex = "0123456789abcdef";

// The signed 64-bit binary form of a date: the top two bits give the kind (00 unspecified, 01 UTC, 1x local),
// the low 62 bits the ticks; a local date stores its UTC moment.
constexpr uint64_t kKindMask = 0xC000000000000000ull;
constexpr uint64_t kLocalKind = 0x8000000000000000ull;
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr int64_t kTicksCeiling = 0x4000000000000000ll;

int64_t LocalOffsetTicks() { return Engine::Clock::UtcOffsetSeconds() * Engine::DateTime::TicksPerSecond; }

int64_t LocalNowTicks() { return Engine::Clock::UtcNow().Ticks() + LocalOffsetTicks(); }

// The stored form read back as local ticks (with the current offset), or none when it is no date.
std::optional<int64_t> LocalTicksFromBinary(int64_t data) {
    auto bits = static_cast<uint64_t>(data);
    auto ticks = static_cast<int64_t>(bits & kTicksMask);
    if ((bits & kLocalKind) != 0) {
        // UTC moments before year 1 were stored wrapped below the ceiling.
        if (ticks > kTicksCeiling - Engine::DateTime::TicksPerDay) ticks -= kTicksCeiling;
        ticks += LocalOffsetTicks();
    }
    if (ticks < 0 || ticks > Engine::DateTime::MaxTicks) return std::nullopt;
    return ticks;
}

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

// RFC 1321.
class Md5 {
public:
    void Update(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            m_buffer[m_bufferSize++] = data[i];
            if (m_bufferSize == 64) {
                Transform(m_buffer.data());
                m_bufferSize = 0;
            }
        }
        m_length += static_cast<uint64_t>(size);
    }

    std::array<uint8_t, 16> Finish() {
        uint64_t bits = m_length * 8;
        static constexpr uint8_t kPad = 0x80;
        static constexpr uint8_t kZero = 0;
        Update(&kPad, 1);
        while (m_bufferSize != 56) Update(&kZero, 1);
        uint8_t lengthBytes[8];
        for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
        Update(lengthBytes, 8);
        std::array<uint8_t, 16> digest{};
        for (size_t i = 0; i < 4; ++i)
            for (size_t b = 0; b < 4; ++b) digest[i * 4 + b] = static_cast<uint8_t>(m_state[i] >> (8 * b));
        return digest;
    }

private:
    static uint32_t Rotl(uint32_t x, uint32_t c) { return (x << c) | (x >> (32 - c)); }

    void Transform(const uint8_t* block) {
        static constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                                5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                                4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                                6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        static const std::array<uint32_t, 64> kSine = [] {
            std::array<uint32_t, 64> k{};
            for (size_t i = 0; i < 64; ++i)
                k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
            return k;
        }();
        uint32_t m[16];
        for (size_t i = 0; i < 16; ++i)
            m[i] = static_cast<uint32_t>(block[i * 4]) | static_cast<uint32_t>(block[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(block[i * 4 + 2]) << 16 | static_cast<uint32_t>(block[i * 4 + 3]) << 24;
        uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
        for (uint32_t i = 0; i < 64; ++i) {
            uint32_t f;
            uint32_t g;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
            a = next;
        }
        m_state[0] += a;
        m_state[1] += b;
        m_state[2] += c;
        m_state[3] += d;
    }

    std::array<uint32_t, 4> m_state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::array<uint8_t, 64> m_buffer{};
    size_t m_bufferSize = 0;
    uint64_t m_length = 0;
};

std::string NewGuidText() {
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
        out.erase(position, end - position + 1);
    }
    return out;
}

bool Utils::RandomBool() { return Engine::Random::Global().Value() > 0.5f; }

std::string Utils::GetUID() {
    // A key holding no text (or an empty one) counts as missing: the id must never be empty.
    std::string uid = Engine::Prefs::GetString(kUidKey);
    if (!uid.empty()) return uid;
    uid = NewGuidText();
    Engine::Prefs::SetString(kUidKey, uid);
    Engine::Prefs::Save();
    return uid;
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) {
    Md5 md5;
    md5.Update(reinterpret_cast<const uint8_t*>(strToEncrypt.data()), strToEncrypt.size());
    auto digest = md5.Finish();
    std::string out;
    out.reserve(32);
    for (uint8_t byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

void Utils::SetCurrentTimeToPref(std::string_view prefKey) {
    auto utcTicks = static_cast<uint64_t>(Engine::Clock::UtcNow().Ticks());
    auto data = static_cast<int64_t>((utcTicks & kTicksMask) | kLocalKind);
    Engine::Prefs::SetString(prefKey, std::to_string(data));
    Engine::Prefs::Save();
}

bool Utils::HasTimePassed(std::string_view prefKey, int32_t days, bool defVal) {
    int64_t ticks;
    if (__builtin_mul_overflow(static_cast<int64_t>(days), Engine::DateTime::TicksPerDay, &ticks))
        ticks = days > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return HasTimePassed(prefKey, TimeSpan(ticks), defVal);
}

bool Utils::HasTimePassed(std::string_view prefKey, TimeSpan delay, bool defVal) {
    std::string text = Engine::Prefs::GetString(prefKey);
    if (text.empty()) return defVal;
    int64_t data = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), data);
    if (error != std::errc() || end != text.data() + text.size()) return defVal;
    auto stored = LocalTicksFromBinary(data);
    if (!stored) return defVal;
    return LocalNowTicks() > SaturatingAdd(*stored, delay.count());
}

void Utils::LogException(const std::exception& e, std::string_view prefix) { CatchedException::Log(prefix, e); }

void Utils::LogException(std::exception_ptr e, std::string_view prefix) { CatchedException::Log(prefix, std::move(e)); }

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
