/*
 * Computes the MD5 digest incrementally. Update gathers input in a 64-byte buffer and hands each
 * full block to Transform, which folds it into the four-word state. Finish sends the padding and
 * the message length through the same Update path and then reads the state out, so it comes last
 * and the object yields one digest. HexDigest runs the whole sequence on a local object.
 */
#include "tavro/core/Md5.h"

#include <cmath>

namespace Tavro {
namespace {

// The count must lie in 1..31, because a count of 0 would shift by 32, which is undefined; kShift
// stays within 4..23.
uint32_t Rotl(uint32_t x, uint32_t c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

void Md5::Update(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        m_buffer[m_bufferSize++] = data[i];
        if (m_bufferSize == 64) {
            Transform(m_buffer.data());
            m_bufferSize = 0;
        }
    }
    m_length += static_cast<uint64_t>(size);
}

std::array<uint8_t, 16> Md5::Finish() {
    // Taken before the padding, since Update also counts the padding bytes in m_length.
    uint64_t bits = m_length * 8;
    static constexpr uint8_t kPad = 0x80;
    static constexpr uint8_t kZero = 0;
    // The 0x80 byte is added even when the data already ends on a block boundary. A 3-byte message
    // gets 0x80 at index 3, zeros up to index 55 and the length 24 in the last 8 bytes. A 56-byte
    // message has no room left for the length, so its padding runs on into a second block.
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

std::string Md5::HexDigest(std::string_view bytes) {
    static constexpr const char* kHex = "0123456789abcdef";
    Md5 md5;
    md5.Update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    auto digest = md5.Finish();
    std::string out;
    out.reserve(32);
    for (uint8_t byte : digest) {
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0F];
    }
    return out;
}

void Md5::Transform(const uint8_t* block) {
    static constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    // Entry i is floor(|sin(i + 1)| * 2^32) with the angle in radians; the table is built once, on
    // the first call.
    static const std::array<uint32_t, 64> kSine = [] {
        std::array<uint32_t, 64> k{};
        for (size_t i = 0; i < 64; ++i)
            k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(static_cast<double>(i + 1))) * 4294967296.0));
        return k;
    }();
    // The words are assembled byte by byte in little-endian order, so the result does not depend
    // on the host's byte order.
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
            // Each later round visits all 16 words in another order: this one starts at word 1 (i
            // = 16 gives 81 % 16) and goes on to word 6.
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

}  // namespace Tavro
