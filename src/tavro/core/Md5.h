#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavro {

// The MD5 digest of RFC 1321.
class Md5 {
public:
    void Update(const uint8_t* data, size_t size);
    std::array<uint8_t, 16> Finish();

    // The digest of the bytes as 32 lower-case hexadecimal digits.
    static std::string HexDigest(std::string_view bytes);

private:
    void Transform(const uint8_t* block);

    std::array<uint32_t, 4> m_state{0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::array<uint8_t, 64> m_buffer{};
    size_t m_bufferSize = 0;
    uint64_t m_length = 0;
};

}  // namespace Tavro
