#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <streambuf>

namespace Game::Scripts::IO {

// Reads exactly the bytes asked for from a stream that may hand them out a few at a time, and never more than
// the `available` bytes it was given.
class ByteReader {
public:
    ByteReader(std::streambuf& source, size_t available) : m_source(source), m_remaining(available) {}

    // False when the stream ends or the limit is reached first; `out` is then not to be used.
    bool ReadExactly(std::span<uint8_t> out);
    size_t Remaining() const { return m_remaining; }

private:
    std::streambuf& m_source;
    size_t m_remaining;
};

// A read-only stream over bytes that outlive it.
class MemoryStreamBuffer : public std::streambuf {
public:
    explicit MemoryStreamBuffer(std::span<const uint8_t> bytes);
};

}  // namespace Game::Scripts::IO
