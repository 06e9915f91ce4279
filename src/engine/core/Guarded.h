#pragma once
#include <exception>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/io/Log.h"

namespace Engine {

// Runs one of a behaviour's hooks; what it throws is logged against the behaviour and goes no further.
template <class F>
void Guarded(Behaviour* b, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string(hook) + ": " + e.what(), {}, b);
    } catch (...) {
        Log::Exception(std::string(hook) + ": unknown exception", {}, b);
    }
}

}  // namespace Engine
