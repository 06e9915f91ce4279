#pragma once
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

struct JsonParseError : std::runtime_error {
    using runtime_error::runtime_error;
};

namespace JsonDetail {

struct FieldProbe {
    template <class U>
    void operator()(std::string_view, U&) {}
};

// A record lists its fields once: template <class V> void Fields(V& v) { v("Key", member); ... }
// A record may also have OnBeforeSerialize() (called before it is written) and OnAfterDeserialize() (after it is
// read).
template <class T>
concept Record = std::is_class_v<T> && requires(T& t, FieldProbe& probe) { t.Fields(probe); };

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsRecordPointer : std::false_type {};
template <Record E>
struct IsRecordPointer<std::unique_ptr<E>> : std::true_type {};
template <Record E>
struct IsRecordPointer<std::shared_ptr<E>> : std::true_type {};

template <class>
inline constexpr bool kUnsupported = false;

// Standard JSON escaping; non-ASCII stays UTF-8, invalid UTF-8 bytes become U+FFFD.
inline void AppendString(std::string& out, std::string_view text) {
    out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <class I>
void AppendInteger(std::string& out, I value) {
    char buf[24];
    std::to_chars_result r;
    if constexpr (std::is_signed_v<I>)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<int64_t>(value));
    else
        r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(value));
    out.append(buf, r.ptr);
}

// Shortest text that reads back as the same value; JSON has no NaN or infinity, so those are null.
template <class F>
void AppendFloating(std::string& out, F value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

template <class T>
void WriteRecord(std::string& out, const T& record);

template <class U>
void WriteValue(std::string& out, const U& value) {
    if constexpr (std::is_same_v<U, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_enum_v<U>) {
        WriteValue(out, static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::is_integral_v<U>) {
        AppendInteger(out, value);
    } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
        AppendFloating(out, value);
    } else if constexpr (std::is_same_v<U, std::string>) {
        AppendString(out, value);
    } else if constexpr (std::is_same_v<U, std::optional<std::string>>) {
        AppendString(out, value ? std::string_view(*value) : std::string_view());
    } else if constexpr (Record<U>) {
        WriteRecord(out, value);
    } else if constexpr (IsRecordPointer<U>::value) {
        if (value)
            WriteRecord(out, *value);
        else
            WriteRecord(out, typename U::element_type{});
    } else if constexpr (IsVector<U>::value) {
        out += '[';
        bool first = true;
        for (const auto& element : value) {
            if (!first) out += ',';
            first = false;
            WriteValue(out, static_cast<const typename U::value_type&>(element));
        }
        out += ']';
    } else {
        static_assert(kUnsupported<U>, "JsonFields: unsupported field type");
    }
}

class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    template <class U>
    void operator()(std::string_view key, const U& value) {
        if (!first_) out_ += ',';
        first_ = false;
        AppendString(out_, key);
        out_ += ':';
        WriteValue(out_, value);
    }

private:
    std::string& out_;
    bool first_ = true;
};

template <class T>
void WriteRecord(std::string& out, const T& record) {
    out += '{';
    Writer writer(out);
    // Fields() is shared by reading and writing, so it is not const; the writer only reads.
    auto& mutableRecord = const_cast<T&>(record);
    if constexpr (requires { mutableRecord.OnBeforeSerialize(); }) mutableRecord.OnBeforeSerialize();
    mutableRecord.Fields(writer);
    out += '}';
}

template <class I>
bool InRange(int64_t v) {
    using L = std::numeric_limits<I>;
    if constexpr (std::is_signed_v<I>)
        return v >= static_cast<int64_t>(L::min()) && v <= static_cast<int64_t>(L::max());
    else
        return v >= 0 && static_cast<uint64_t>(v) <= static_cast<uint64_t>(L::max());
}

template <class I>
bool InRange(uint64_t v) {
    return v <= static_cast<uint64_t>(std::numeric_limits<I>::max());
}

// Integers in range; a float text only when it is whole and in range.
template <class I>
bool ReadIntegral(const nlohmann::json& j, I& out) {
    if (j.is_number_unsigned()) {
        auto v = j.get<uint64_t>();
        if (!InRange<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<int64_t>();
        if (!InRange<I>(v)) return false;
        out = static_cast<I>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::trunc(d) != d) return false;
        const double upper = std::ldexp(1.0, std::numeric_limits<I>::digits);  // exclusive
        const double lower = std::is_signed_v<I> ? -upper : 0.0;
        if (d < lower || d >= upper) return false;
        out = static_cast<I>(d);
        return true;
    }
    return false;
}

// The float nearest to d, where d is the double read from a float's text. Text -> double -> float
// can round twice: when d lands exactly halfway between two floats, the one whose shortest text
// reads as d is the one that was written.
inline float NearestFloat(double d) {
    if (std::fabs(d) > FLT_MAX) return d > 0 ? FLT_MAX : -FLT_MAX;
    float f = static_cast<float>(d);
    if (static_cast<double>(f) == d) return f;
    float other = std::nextafter(f, d > f ? FLT_MAX : -FLT_MAX);
    if ((static_cast<double>(f) + static_cast<double>(other)) / 2 != d) return f;
    auto writtenAs = [d](float x) {
        char buf[40];
        auto end = std::to_chars(buf, buf + sizeof buf, x).ptr;
        double back = 0;
        std::from_chars(buf, end, back);
        return back == d;
    };
    return writtenAs(other) && !writtenAs(f) ? other : f;
}

inline bool ReadFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // Up to half an ulp above FLT_MAX still rounds to FLT_MAX; beyond that there is no float.
    constexpr double kRoundsToMax = 0x1.ffffffp127;
    if (!std::isfinite(d) || std::fabs(d) >= kRoundsToMax) return false;
    out = NearestFloat(d);
    return true;
}

inline bool ReadDouble(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// nlohmann reads the integer text "-0" as 0; it is how -0.0f is written, so it is read as a float.
inline std::string KeepNegativeZero(std::string_view text) {
    std::string out;
    bool inString = false;
    size_t copied = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '0') {
            char next = i + 2 < text.size() ? text[i + 2] : ' ';
            if ((next < '0' || next > '9') && next != '.' && next != 'e' && next != 'E') {
                out.append(text.substr(copied, i + 2 - copied));
                out += ".0";
                copied = i + 2;
            }
        }
    }
    out.append(text.substr(copied));
    return out;
}

// Throws nlohmann::json::exception on text that is not JSON.
inline nlohmann::json Parse(std::string_view text) {
    if (text.find("-0") == std::string_view::npos) return nlohmann::json::parse(text.begin(), text.end());
    return nlohmann::json::parse(KeepNegativeZero(text));
}

template <class T>
void ReadRecord(const nlohmann::json& object, T& record);

// A value of the wrong JSON type leaves the field as it was.
template <class U>
void ReadValue(const nlohmann::json& j, U& value) {
    if constexpr (std::is_same_v<U, bool>) {
        if (j.is_boolean()) value = j.get<bool>();
    } else if constexpr (std::is_enum_v<U>) {
        std::underlying_type_t<U> raw{};
        if constexpr (std::is_same_v<decltype(raw), bool>) {
            if (j.is_boolean()) value = static_cast<U>(j.get<bool>());
        } else if (ReadIntegral(j, raw)) {
            value = static_cast<U>(raw);
        }
    } else if constexpr (std::is_integral_v<U>) {
        ReadIntegral(j, value);
    } else if constexpr (std::is_same_v<U, float>) {
        ReadFloat(j, value);
    } else if constexpr (std::is_same_v<U, double>) {
        ReadDouble(j, value);
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::optional<std::string>>) {
        if (j.is_string()) value = j.get_ref<const std::string&>();
    } else if constexpr (Record<U>) {
        if (j.is_object()) ReadRecord(j, value);
    } else if constexpr (IsRecordPointer<U>::value) {
        if (!j.is_object()) return;
        using E = typename U::element_type;
        if (!value) {
            if constexpr (std::is_same_v<U, std::unique_ptr<E>>)
                value = std::make_unique<E>();
            else
                value = std::make_shared<E>();
        }
        ReadRecord(j, *value);
    } else if constexpr (IsVector<U>::value) {
        if (!j.is_array()) return;
        using E = typename U::value_type;
        U result;
        result.reserve(j.size());
        for (const auto& item : j) {
            E element{};
            ReadValue(item, element);
            result.push_back(std::move(element));
        }
        value = std::move(result);
    } else {
        static_assert(kUnsupported<U>, "JsonFields: unsupported field type");
    }
}

class Reader {
public:
    explicit Reader(const nlohmann::json& object) : object_(object) {}

    template <class U>
    void operator()(std::string_view key, U& value) {
        auto it = object_.find(key);
        if (it != object_.end()) ReadValue(*it, value);
    }

private:
    const nlohmann::json& object_;
};

template <class T>
void ReadRecord(const nlohmann::json& object, T& record) {
    Reader reader(object);
    record.Fields(reader);
    if constexpr (requires { record.OnAfterDeserialize(); }) record.OnAfterDeserialize();
}

}  // namespace JsonDetail

// Field-based JSON: compact text, members in declaration order, keys exactly as the record gives them.
class JsonFields {
public:
    template <class T>
    static std::string ToJson(const T& record) {
        static_assert(JsonDetail::Record<T>, "JsonFields: the type has no Fields(V&) template");
        std::string out;
        JsonDetail::WriteRecord(out, record);
        return out;
    }

    // Members present in the text overwrite the record's fields; the others keep their values.
    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& record) {
        static_assert(JsonDetail::Record<T>, "JsonFields: the type has no Fields(V&) template");
        nlohmann::json root;
        try {
            root = JsonDetail::Parse(json);
        } catch (const nlohmann::json::exception& e) {
            throw JsonParseError(std::string("JsonFields: not valid JSON: ") + e.what());
        }
        if (!root.is_object())
            throw JsonParseError(std::string("JsonFields: the top level is not an object but a JSON ") +
                                 root.type_name());
        JsonDetail::ReadRecord(root, record);
    }

    template <class T>
    static T FromJson(std::string_view json) {
        T record{};
        FromJsonOverwrite(json, record);
        return record;
    }
};

}  // namespace Engine
