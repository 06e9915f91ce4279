#pragma once
#include <utility>

#include "engine/events/Event.h"
#include "game/observable/ValueEquality.h"

namespace Game::Scripts::Observable {

// The saved form of an observable value: written as {"_value": v}. Loading writes _value through
// Fields, so it raises no event.
template <class T>
class SerializableObservableValue {
public:
    explicit SerializableObservableValue(T initialValue) : _value(std::move(initialValue)) {}
    SerializableObservableValue(const SerializableObservableValue&) = delete;
    SerializableObservableValue& operator=(const SerializableObservableValue&) = delete;
    SerializableObservableValue(SerializableObservableValue&&) = default;
    SerializableObservableValue& operator=(SerializableObservableValue&&) = default;

    const T& Value() const { return _value; }
    // Stores a different value, then raises OnValueChanged; an equal value changes nothing.
    void SetValue(T value) {
        if (ValueEquals(_value, value)) return;
        _value = value;
        OnValueChanged.Raise(value);
    }

    template <class V>
    void Fields(V& v) {
        v("_value", _value);
    }

private:
    T _value;

public:
    Engine::Event<T> OnValueChanged;
};

}  // namespace Game::Scripts::Observable
