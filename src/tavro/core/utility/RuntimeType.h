#pragma once
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "tavro/core/TypeNames.h"

namespace Tavro::Utility {

class RuntimeType;

// An object made through a RuntimeType: owns it and knows its class.
class RuntimeInstance {
public:
    RuntimeInstance() = default;
    RuntimeInstance(std::shared_ptr<void> object, const RuntimeType* type) : object_(std::move(object)), type_(type) {}

    explicit operator bool() const { return static_cast<bool>(object_); }
    void* Get() const { return object_.get(); }
    const RuntimeType* Type() const { return type_; }
    // The object as T (its class or one of its public bases), sharing ownership; null when it is not a T.
    template <class T>
    std::shared_ptr<T> As() const;

private:
    std::shared_ptr<void> object_;
    const RuntimeType* type_ = nullptr;
};

// A class that code finds by its full name and creates through its parameterless constructor: the stand-in for
// run-time type look-up. Its fields are those it lists in Fields(V&), public and non-public alike.
class RuntimeType {
public:
    // The full name defaults to the demangled C++ name, namespaces included ("Game::Scripts::Foo").
    template <class C>
    static RuntimeType Of(std::string fullName = TypeNames::FullName(typeid(C))) {
        RuntimeType t(std::move(fullName), typeid(C));
        t.thrower_ = [](void* p) { throw static_cast<C*>(p); };
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            t.create_ = [] { return std::shared_ptr<void>(std::make_shared<C>()); };
        }
        if constexpr (HasFields<C>) {
            t.setField_ = [](void* p, std::string_view name, const std::any& value) {
                FieldSetter setter{name, value};
                static_cast<C*>(p)->Fields(setter);
                return setter.found;
            };
        }
        return t;
    }

    const std::string& FullName() const { return fullName_; }
    std::type_index Type() const { return type_; }
    bool CanCreate() const { return static_cast<bool>(create_); }

    // Empty when the class has no parameterless constructor.
    RuntimeInstance CreateInstance() const { return create_ ? RuntimeInstance(create_(), this) : RuntimeInstance(); }

    // Sets the first field called name (exact, case-sensitive); false when there is none. Throws
    // std::invalid_argument when the value is not of the field's type (a text field also takes a const char*).
    bool SetField(const RuntimeInstance& instance, std::string_view name, const std::any& value) const {
        CheckInstance(instance);
        return setField_ ? setField_(instance.Get(), name, value) : false;
    }

    // The object of this class at p as T, or null when T is neither the class nor a public base of it.
    template <class T>
    T* Cast(void* p) const {
        if (!p) return nullptr;
        // A thrown C* is caught as T* exactly when C* converts to T*, which no other run-time test can tell
        // without knowing C here.
        try {
            thrower_(p);
        } catch (T* cast) {
            return cast;
        } catch (...) {
        }
        return nullptr;
    }

private:
    struct Probe {
        template <class U>
        void operator()(std::string_view, U&) {}
    };
    template <class C>
    static constexpr bool HasFields = requires(C& c, Probe& probe) { c.Fields(probe); };

    struct FieldSetter {
        std::string_view name;
        const std::any& value;
        bool found = false;
        template <class U>
        void operator()(std::string_view key, U& field) {
            if (found || key != name) return;
            found = true;
            if constexpr (std::is_copy_assignable_v<U>) {
                if (const U* v = std::any_cast<U>(&value)) {
                    field = *v;
                    return;
                }
                if constexpr (std::is_same_v<U, std::string>) {
                    if (const auto* text = std::any_cast<const char*>(&value)) {
                        field = *text ? *text : "";
                        return;
                    }
                }
            }
            throw std::invalid_argument("RuntimeType: field '" + std::string(key) + "' cannot take a value of type " +
                                        TypeNames::FullName(value.type()));
        }
    };

    RuntimeType(std::string fullName, const std::type_info& type) : fullName_(std::move(fullName)), type_(type) {}

    void CheckInstance(const RuntimeInstance& instance) const {
        if (!instance || instance.Type() == nullptr || instance.Type()->Type() != type_)
            throw std::invalid_argument("RuntimeType: the instance is not a " + fullName_);
    }

    std::string fullName_;
    std::type_index type_;
    void (*thrower_)(void*) = nullptr;
    std::shared_ptr<void> (*create_)() = nullptr;
    bool (*setField_)(void*, std::string_view, const std::any&) = nullptr;
};

template <class T>
std::shared_ptr<T> RuntimeInstance::As() const {
    if (!object_ || !type_) return nullptr;
    T* cast = type_->Cast<T>(object_.get());
    return cast ? std::shared_ptr<T>(object_, cast) : nullptr;
}

}  // namespace Tavro::Utility
