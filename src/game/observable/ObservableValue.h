#pragma once
#include <utility>

#include "engine/events/Event.h"
#include "game/observable/ValueEquality.h"

namespace Game::Scripts::Observable {

// A run-time value that tells its listeners when it is set to something different.
// Shared by reference: its owner keeps it, so it is not copyable.
template <class T>
class ObservableValue {
public:
    explicit ObservableValue(T initialValue) : _value(std::move(initialValue)) {}
    ObservableValue(const ObservableValue&) = delete;
    ObservableValue& operator=(const ObservableValue&) = delete;
    ObservableValue(ObservableValue&&) = default;
    ObservableValue& operator=(ObservableValue&&) = default;

    const T& Value() const { return _value; }
    // Stores a different value, then raises OnValueChanged; an equal value changes nothing.
    void SetValue(T value) {
        if (ValueEquals(_value, value)) return;
        _value = value;
        OnValueChanged.Raise(value);
    }

private:
    T _value;

public:
    Engine::Event<T> OnValueChanged;
};

}  // namespace Game::Scripts::Observable
