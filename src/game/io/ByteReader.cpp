/*
 * Fills a buffer from a stream under a byte limit, and presents a byte span as such a stream.
 */
#include "game/io/ByteReader.h"

namespace Game::Scripts::IO {

bool ByteReader::ReadExactly(std::span<uint8_t> out) {
    if (out.size() > m_remaining) return false;
    size_t done = 0;
    while (done < out.size()) {
        // sgetn may give fewer bytes than asked, so the loop goes on from done until the rest has
        // arrived.
        const std::streamsize got = m_source.sgetn(reinterpret_cast<char*>(out.data() + done),
                                                   static_cast<std::streamsize>(out.size() - done));
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    // Lowered only after a full read.
    m_remaining -= out.size();
    return true;
}

MemoryStreamBuffer::MemoryStreamBuffer(std::span<const uint8_t> bytes) {
    // The get area is only read; streambuf's interface is not const-correct.
    char* begin = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    setg(begin, begin, begin + bytes.size());
}

}  // namespace Game::Scripts::IO
