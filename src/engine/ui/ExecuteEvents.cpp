/*
 * Decides whether a component may receive an event, and logs what a handler threw.
 */
#include "engine/ui/ExecuteEvents.h"

#include <exception>
#include <string>

#include "engine/io/Log.h"

namespace Engine::ExecuteEvents::detail {

bool ShouldSend(const Component* c) {
    auto* behaviour = dynamic_cast<const Behaviour*>(c);
    return !behaviour || behaviour->IsActiveAndEnabled();
}

void ReportFailure(const char* what, const Component* c) {
    std::string message = std::string("UI event handler ") + what + " failed";
    try {
        // Rethrows the exception being handled to read its message; outside a catch block this
        // would call std::terminate.
        throw;
    } catch (const std::exception& e) {
        message += std::string(": ") + e.what();
    } catch (...) {
    }
    Log::Exception(message, {}, c);
}

}  // namespace Engine::ExecuteEvents::detail
