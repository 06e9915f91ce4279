/*
 * Puts BinaryRecordCodec behind the ISerializer interface. The throwing Deserialize wraps the byte
 * vector in a stream and a ByteReader, then turns the codec's outcome into a value or an
 * exception; the bool form and the asynchronous form both go through it. The asynchronous forms
 * start no thread, so their futures are ready on return.
 */
#pragma once
#include <exception>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "game/io/BinaryRecordCodec.h"
#include "game/io/ISerializer.h"
#include "game/io/IoErrors.h"

namespace Game::Scripts::IO {

// Records in the closed binary record format. Bytes holding another record type fail with std::bad_cast,
// damaged bytes with InvalidDataError; the span forms are not supported.
template <BinaryRecord T>
class BinaryFormatterSerializer : public ISerializer<T> {
public:
    std::vector<uint8_t> Serialize(const T& obj) override {
        T copy = obj;  // Fields() visits mutably
        return BinaryRecordCodec::Write(copy);
    }
    std::future<std::vector<uint8_t>> SerializeAsync(const T& obj) override {
        return Completed([&] { return Serialize(obj); });
    }
    T Deserialize(const std::vector<uint8_t>& bytes) override {
        MemoryStreamBuffer stream(bytes);
        ByteReader in(stream, bytes.size());
        // A Malformed outcome may leave some fields of this object filled; the throw below keeps
        // it from the caller.
        T obj{};
        switch (BinaryRecordCodec::Read(in, obj)) {
            case BinaryRecordCodec::Outcome::Read: return obj;
            case BinaryRecordCodec::Outcome::OtherRecord: throw std::bad_cast();
            case BinaryRecordCodec::Outcome::Malformed: break;
        }
        throw InvalidDataError("bytes are not a serialised record");
    }
    T Deserialize(std::span<const uint8_t>) override { throw Unsupported(); }
    std::future<T> DeserializeAsync(const std::vector<uint8_t>& bytes) override {
        return Completed([&] { return Deserialize(bytes); });
    }
    bool Deserialize(const std::vector<uint8_t>& bytes, T& obj) override {
        try {
            obj = Deserialize(bytes);
            return true;
        } catch (const std::exception&) {
            // Drops what the caller had in obj, even when the bytes merely held another record
            // type.
            obj = T{};
            return false;
        }
    }
    bool Deserialize(std::span<const uint8_t>, T&) override { throw Unsupported(); }

private:
    static std::logic_error Unsupported() {
        return std::logic_error("Unable to deserialize from ReadOnlySpan of bytes.");
    }

    // Runs the work on the calling thread before returning, which is why the lambdas may capture
    // their arguments by reference. An exception surfaces at the future's get().
    template <class F>
    static auto Completed(F run) {
        std::promise<decltype(run())> done;
        try {
            done.set_value(run());
        } catch (...) {
            done.set_exception(std::current_exception());
        }
        return done.get_future();
    }
};

}  // namespace Game::Scripts::IO
