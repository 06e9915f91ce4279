/*
 * Pairs an observable current value with a plain maximum that notifies nobody.
 */
#pragma once
#include <cstdint>

#include "game/observable/ObservableValue.h"

namespace Game::Scripts::Levels {

struct Health {
    Observable::ObservableValue<int32_t> Current{0};
    int32_t Max = 0;
};

}  // namespace Game::Scripts::Levels
