#pragma once
#include <any>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>

namespace Tavro {

// A process-wide table for handing values between scenes. Keys of any hashable type compare by their own
// equality (keys of different types never match); text literals are kept as std::string, both as keys and as
// values. Main thread only.
class BufferManager {
public:
    BufferManager() = delete;

    template <class K, class V>
    static void SetVar(const K& key, V&& value) {
        if (!buffer) buffer = std::make_unique<Table>();
        (*buffer)[Key::Of(key)] = Stored(std::forward<V>(value));
    }

    // The value under key when it is a T, else defVar.
    template <class T, class K>
    static T GetVar(const K& key, T defVar) {
        if (!buffer) return defVar;
        auto it = buffer->find(Key::Of(key));
        if (it == buffer->end()) return defVar;
        if (const T* value = std::any_cast<T>(&it->second)) return *value;
        return defVar;
    }
    template <class T, class K>
    static T GetVar(const K& key) {
        return GetVar<T>(key, T{});
    }

    // Drops the table once it is empty.
    template <class K>
    static void RemoveVar(const K& key) {
        if (!buffer) return;
        buffer->erase(Key::Of(key));
        if (buffer->empty()) buffer.reset();
    }

private:
    class Key {
    public:
        template <class K>
        static Key Of(const K& key) {
            using D = std::decay_t<K>;
            if constexpr (std::is_array_v<K>) {
                return Of(std::string(key));
            } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
                return Of(key ? std::string(key) : std::string());
            } else {
                Key k;
                k.value_ = key;
                k.hash_ = std::hash<D>{}(key) ^ std::type_index(typeid(D)).hash_code();
                k.equals_ = [](const std::any& a, const std::any& b) {
                    return *std::any_cast<D>(&a) == *std::any_cast<D>(&b);
                };
                return k;
            }
        }
        friend bool operator==(const Key& a, const Key& b) {
            return a.value_.type() == b.value_.type() && a.equals_(a.value_, b.value_);
        }
        size_t Hash() const { return hash_; }

    private:
        std::any value_;
        size_t hash_ = 0;
        bool (*equals_)(const std::any&, const std::any&) = nullptr;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const { return k.Hash(); }
    };
    using Table = std::unordered_map<Key, std::any, KeyHash>;

    template <class V>
    static std::any Stored(V&& value) {
        using D = std::decay_t<V>;
        if constexpr (std::is_array_v<std::remove_reference_t<V>>)
            return std::string(value);
        else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
            return value ? std::string(value) : std::string();
        else
            return std::any(std::forward<V>(value));
    }

    // Made on the first SetVar, so that it is ready during static initialisation too.
    static inline std::unique_ptr<Table> buffer;
};

}  // namespace Tavro
