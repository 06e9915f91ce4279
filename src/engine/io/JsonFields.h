#pragma once
#include <algorithm>
#include <cfloat>
#include <clocale>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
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

#include "engine/io/Log.h"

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

// nlohmann reads the text "-0", how -0.0f is written, as the signed integer 0 and "0" as the unsigned one.
inline bool IsNegativeZeroText(const nlohmann::json& j) {
    return j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() == 0;
}

inline bool ReadFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    if (IsNegativeZeroText(j)) {
        out = -0.0f;
        return true;
    }
    double d = j.get<double>();
    // Up to half an ulp above FLT_MAX still rounds to FLT_MAX; beyond that there is no float.
    constexpr double kRoundsToMax = 0x1.ffffffp127;
    if (!std::isfinite(d) || std::fabs(d) >= kRoundsToMax) return false;
    out = NearestFloat(d);
    return true;
}

inline bool ReadDouble(const nlohmann::json& j, double& out) {
    if (!j.is_number()) return false;
    if (IsNegativeZeroText(j)) {
        out = -0.0;
        return true;
    }
    double d = j.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

// The deepest nesting of arrays and objects a reader takes. Copying or printing a document recurses once
// per level, so deeper texts are refused before they are built.
inline constexpr int kMaxDepth = 512;

// nlohmann's message quotes the token it stopped at, which can be the whole rest of the input.
inline std::string ParseErrorText(std::string_view what) {
    const size_t quote = what.find('\'');
    if (quote == std::string_view::npos) return std::string(what);
    return std::string(what.substr(0, quote)) + Log::Excerpt(what.substr(quote));
}

// The parse every reader shares: what nlohmann takes, but nothing after the top-level value (nlohmann ends
// the text at a zero byte) and at most kMaxDepth levels. Throws JsonParseError. `inner` sees every event
// after the depth check.
template <class Json = nlohmann::json>
Json ParseText(std::string_view text, typename Json::parser_callback_t inner = nullptr) {
    if (const size_t zero = text.find('\0'); zero != std::string_view::npos)
        throw JsonParseError("not valid JSON: a zero byte at byte " + std::to_string(zero + 1));
    auto callback = [&inner](int depth, nlohmann::json::parse_event_t event, Json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxDepth)
            throw JsonParseError("nested deeper than " + std::to_string(kMaxDepth) + " arrays and objects");
        return inner ? inner(depth, event, parsed) : true;
    };
    try {
        return Json::parse(text.begin(), text.end(), callback);
    } catch (const nlohmann::json::exception& e) {
        throw JsonParseError("not valid JSON: " + ParseErrorText(e.what()));
    }
}

inline bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One number in JSON's grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
inline bool IsJsonNumber(std::string_view t) {
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    if (i < t.size() && t[i] == '0')
        ++i;
    else if (!digits())
        return false;
    if (i < t.size() && t[i] == '.' && (++i, !digits())) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digits()) return false;
    }
    return i == t.size();
}

// Beyond a double, as nlohmann decides it: strtod with the locale's decimal point. Without an exponent it
// takes over 300 digits.
inline bool OverflowsDouble(std::string_view token) {
    if (token.size() < 300 && token.find_first_of("eE") == std::string_view::npos) return false;
    std::string buffer(token);
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') std::replace(buffer.begin(), buffer.end(), '.', point);
    return !std::isfinite(std::strtod(buffer.c_str(), nullptr));
}

// nlohmann refuses the whole text for one number beyond a double. Such numbers are blanked to "0" (same
// length, so positions in errors hold) and their places among all numbers noted, in text order.
struct OutOfRangeNumbers {
    std::vector<size_t> places;
    std::string text;  // the blanked text; empty when nothing was blanked
};

inline OutOfRangeNumbers FindOutOfRangeNumbers(std::string_view text) {
    OutOfRangeNumbers found;
    size_t place = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && IsNumberChar(text[end])) ++end;
            const auto token = text.substr(i, end - i);
            if (IsJsonNumber(token) && OverflowsDouble(token)) {
                if (found.text.empty()) found.text.assign(text);
                found.text.replace(i, token.size(), "0" + std::string(token.size() - 1, ' '));
                found.places.push_back(place);
            }
            ++place;
            i = end;
        } else {
            ++i;
        }
    }
    return found;
}

// The store reader's parse: a number beyond a double becomes a discarded value, which no field takes, so
// only its own member is lost.
inline nlohmann::json Parse(std::string_view text) {
    const auto outOfRange = FindOutOfRangeNumbers(text);
    if (outOfRange.places.empty()) return ParseText(text);
    size_t place = 0, next = 0;
    return ParseText(outOfRange.text, [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event != nlohmann::json::parse_event_t::value || !parsed.is_number()) return true;
        if (next < outOfRange.places.size() && outOfRange.places[next] == place) {
            parsed = nlohmann::json(nlohmann::json::value_t::discarded);
            ++next;
        }
        ++place;
        return true;
    });
}

// Where a read is, and the members it could not store. Paths are built only when they are asked for.
class ReadContext {
public:
    explicit ReadContext(std::vector<std::string>* mismatched) : mismatched_(mismatched) {}

    void Mismatch() {
        if (mismatched_) mismatched_->push_back(path_);
    }

    // One step down the path for its lifetime.
    class Step {
    public:
        Step(ReadContext& context, size_t length) : context_(context), length_(length) {}
        ~Step() { context_.path_.resize(length_); }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ReadContext& context_;
        size_t length_;
    };

    Step Member(std::string_view key) {
        const size_t length = path_.size();
        if (mismatched_) {
            if (!path_.empty()) path_ += '.';
            path_ += key;
        }
        return Step(*this, length);
    }
    Step Element(size_t index) {
        const size_t length = path_.size();
        if (mismatched_) path_ += '[' + std::to_string(index) + ']';
        return Step(*this, length);
    }

private:
    std::vector<std::string>* mismatched_;
    std::string path_;
};

template <class T>
void ReadRecord(const nlohmann::json& object, T& record, ReadContext& context);

// A value that does not fit the field leaves it as it was and is reported; null is no mismatch where it
// means "nothing": a non-finite float, no text, no record.
template <class U>
void ReadValue(const nlohmann::json& j, U& value, ReadContext& context) {
    bool fits = false;
    if constexpr (std::is_same_v<U, bool>) {
        if ((fits = j.is_boolean())) value = j.get<bool>();
    } else if constexpr (std::is_enum_v<U>) {
        std::underlying_type_t<U> raw{};
        if constexpr (std::is_same_v<decltype(raw), bool>) {
            if ((fits = j.is_boolean())) value = static_cast<U>(j.get<bool>());
        } else if ((fits = ReadIntegral(j, raw))) {
            value = static_cast<U>(raw);
        }
    } else if constexpr (std::is_integral_v<U>) {
        fits = ReadIntegral(j, value);
    } else if constexpr (std::is_same_v<U, float>) {
        fits = ReadFloat(j, value) || j.is_null();
    } else if constexpr (std::is_same_v<U, double>) {
        fits = ReadDouble(j, value) || j.is_null();
    } else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::optional<std::string>>) {
        if ((fits = j.is_string())) value = j.get_ref<const std::string&>();
        if constexpr (!std::is_same_v<U, std::string>) fits = fits || j.is_null();
    } else if constexpr (Record<U>) {
        if ((fits = j.is_object())) ReadRecord(j, value, context);
    } else if constexpr (IsRecordPointer<U>::value) {
        fits = j.is_object() || j.is_null();
        if (j.is_object()) {
            using E = typename U::element_type;
            if (!value) {
                if constexpr (std::is_same_v<U, std::unique_ptr<E>>)
                    value = std::make_unique<E>();
                else
                    value = std::make_shared<E>();
            }
            ReadRecord(j, *value, context);
        }
    } else if constexpr (IsVector<U>::value) {
        if ((fits = j.is_array())) {
            using E = typename U::value_type;
            U result;
            result.reserve(j.size());
            size_t index = 0;
            for (const auto& item : j) {
                auto step = context.Element(index++);
                E element{};
                ReadValue(item, element, context);
                result.push_back(std::move(element));
            }
            value = std::move(result);
        }
    } else {
        static_assert(kUnsupported<U>, "JsonFields: unsupported field type");
    }
    if (!fits) context.Mismatch();
}

class Reader {
public:
    Reader(const nlohmann::json& object, ReadContext& context) : object_(object), context_(context) {}

    template <class U>
    void operator()(std::string_view key, U& value) {
        auto it = object_.find(key);
        if (it == object_.end()) return;
        auto step = context_.Member(key);
        ReadValue(*it, value, context_);
    }

private:
    const nlohmann::json& object_;
    ReadContext& context_;
};

template <class T>
void ReadRecord(const nlohmann::json& object, T& record, ReadContext& context) {
    Reader reader(object, context);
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

    // Members present in the text overwrite the record's fields; the others keep their values. A member whose
    // value does not fit its field (another type, out of range) keeps the field's value and, when `mismatched`
    // is given, is listed there by path: "Music._value", "Grid[1][0]". Throws JsonParseError when the text is
    // not a JSON object.
    template <class T>
    static void FromJsonOverwrite(std::string_view json, T& record, std::vector<std::string>* mismatched = nullptr) {
        static_assert(JsonDetail::Record<T>, "JsonFields: the type has no Fields(V&) template");
        nlohmann::json root;
        try {
            root = JsonDetail::Parse(json);
        } catch (const JsonParseError& e) {
            throw JsonParseError(std::string("JsonFields: ") + e.what());
        }
        if (!root.is_object())
            throw JsonParseError(std::string("JsonFields: the top level is not an object but a JSON ") +
                                 root.type_name());
        JsonDetail::ReadContext context(mismatched);
        JsonDetail::ReadRecord(root, record, context);
    }

    template <class T>
    static T FromJson(std::string_view json) {
        T record{};
        FromJsonOverwrite(json, record);
        return record;
    }
};

}  // namespace Engine
