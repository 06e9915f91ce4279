/*
 * Encodes and decodes a record by passing a visitor to its Fields(): Writer appends each field to
 * a byte vector, Reader fills each from a ByteReader. Both walk the same list, so its order and
 * types are the format. Field names are ignored, so renaming a field keeps old bytes readable,
 * while adding or removing one makes them Malformed. Swapping two fields of the same type goes
 * unnoticed and exchanges their values.
 */
#pragma once
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/io/ByteReader.h"

namespace Game::Scripts::IO {

// A type the binary serializer may read: it names itself and lists its fields, each a bool, int32_t, int64_t,
// float, double, std::string or byte vector:
//   static constexpr std::string_view kRecordName = "Score";
//   template <class V> void Fields(V& v) { v("points", points); }
template <class T>
concept BinaryRecord = std::default_initializable<T> && requires(T t) {
    { T::kRecordName } -> std::convertible_to<std::string_view>;
};

// The closed record format: the record's name, then each field in order as a kind byte and its value, numbers
// little-endian, texts and bytes after a 32-bit length. Reading builds only the record type asked for and
// refuses any length beyond the bytes left.
class BinaryRecordCodec {
public:
    enum class Outcome { Read, OtherRecord, Malformed };

    // A record named Score with one int32_t of 5 becomes 14 bytes: 05 00 00 00, the five letters,
    // kind 02, then 05 00 00 00. The name carries no kind byte.
    template <BinaryRecord T>
    static std::vector<uint8_t> Write(T& record) {
        Writer writer;
        writer.Text(T::kRecordName);
        record.Fields(writer);
        return std::move(writer.out);
    }

    template <BinaryRecord T>
    static Outcome Read(ByteReader& in, T& record) {
        std::string name;
        if (!Reader::Text(in, name)) return Outcome::Malformed;
        // Checked before any field is read, so a different record leaves the caller's object
        // untouched.
        if (name != T::kRecordName) return Outcome::OtherRecord;
        Reader reader{in};
        record.Fields(reader);
        // Leftover bytes count as damage too, as when the stored record had more fields than this
        // type.
        if (!reader.ok || in.Remaining() != 0) return Outcome::Malformed;
        return Outcome::Read;
    }

private:
    // These numbers, 1 to 7, are stored in the bytes; a new kind belongs at the end, or existing
    // data no longer matches.
    enum Kind : uint8_t { kBool = 1, kInt32, kInt64, kFloat, kDouble, kText, kBytes };

    // Matches the exact type, with no conversions. The assertion depends on F so that it fires
    // only for an unsupported field type.
    template <class F>
    static constexpr Kind KindOf() {
        if constexpr (std::is_same_v<F, bool>) return kBool;
        else if constexpr (std::is_same_v<F, int32_t>) return kInt32;
        else if constexpr (std::is_same_v<F, int64_t>) return kInt64;
        else if constexpr (std::is_same_v<F, float>) return kFloat;
        else if constexpr (std::is_same_v<F, double>) return kDouble;
        else if constexpr (std::is_same_v<F, std::string>) return kText;
        else if constexpr (std::is_same_v<F, std::vector<uint8_t>>) return kBytes;
        else static_assert(sizeof(F) == 0, "field type the binary record format does not hold");
    }

    template <class U>
    static U Bits(const auto& value) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, bool>) return value ? 1 : 0;
        else return std::bit_cast<U>(value);
    }

    struct Writer {
        std::vector<uint8_t> out;

        // Lowest byte first: 300 in 4 bytes gives 2C 01 00 00.
        void Unsigned(uint64_t value, int bytes) {
            for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        void Text(std::string_view text) {
            Unsigned(text.size(), 4);
            out.insert(out.end(), text.begin(), text.end());
        }
        template <class F>
        void operator()(std::string_view, const F& field) {
            constexpr Kind kind = KindOf<F>();
            out.push_back(kind);
            if constexpr (kind == kText || kind == kBytes) {
                Unsigned(field.size(), 4);
                out.insert(out.end(), field.begin(), field.end());
            } else {
                using U = std::conditional_t<sizeof(F) == 8, uint64_t, std::conditional_t<sizeof(F) == 4, uint32_t,
                                                                                          uint8_t>>;
                Unsigned(Bits<U>(field), sizeof(F));
            }
        }
    };

    struct Reader {
        ByteReader& in;
        bool ok = true;

        // The count must be at most 8, the size of raw.
        static std::optional<uint64_t> Unsigned(ByteReader& in, size_t bytes) {
            uint8_t raw[8] = {};
            if (!in.ReadExactly(std::span<uint8_t>(raw, bytes))) return std::nullopt;
            uint64_t value = 0;
            for (size_t i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(raw[i]) << (8 * i);
            return value;
        }
        template <class Container>
        static bool Sized(ByteReader& in, Container& out) {
            const auto size = Unsigned(in, 4);
            // Compared before the resize, so a damaged length cannot cause a huge allocation. A
            // length of zero passes and gives an empty container.
            if (!size || *size > in.Remaining()) return false;
            out.resize(static_cast<size_t>(*size));
            return in.ReadExactly(std::span<uint8_t>(reinterpret_cast<uint8_t*>(out.data()), out.size()));
        }
        static bool Text(ByteReader& in, std::string& out) { return Sized(in, out); }

        template <class F>
        void operator()(std::string_view, F& field) {
            // Fields() cannot be stopped midway, so after a failure the later fields are skipped
            // and keep their values.
            if (!ok) return;
            constexpr Kind kind = KindOf<F>();
            const auto tag = Unsigned(in, 1);
            if (!tag || *tag != kind) {
                ok = false;
                return;
            }
            if constexpr (kind == kText || kind == kBytes) {
                ok = Sized(in, field);
            } else {
                const auto raw = Unsigned(in, sizeof(F));
                if (!raw) {
                    ok = false;
                } else if constexpr (kind == kBool) {
                    // A stored 2 sets the field to false and fails the read.
                    ok = *raw <= 1;
                    field = *raw == 1;
                } else if constexpr (sizeof(F) == 8) {
                    field = std::bit_cast<F>(static_cast<uint64_t>(*raw));
                } else {
                    // bit_cast needs equal sizes, hence the cut to 32 bits: 0xFFFFFFFF becomes -1
                    // in an int32_t.
                    field = std::bit_cast<F>(static_cast<uint32_t>(*raw));
                }
            }
        }
    };
};

}  // namespace Game::Scripts::IO
