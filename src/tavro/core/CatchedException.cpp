/*
 * Turns a caught exception into one log line. Both constructors find the type name and message,
 * then hand them to Compose; the static Log functions build a temporary object and write it out.
 */
#include "tavro/core/CatchedException.h"

#include <cxxabi.h>

#include <typeinfo>

#include "engine/io/Log.h"
#include "tavro/core/TypeNames.h"

namespace Tavro {

CatchedException::CatchedException(std::string_view prefix, std::exception_ptr e) : m_e(std::move(e)) {
    std::string wrappedMessage;
    if (!m_e) {
        m_typeName = "null";
    } else {
        // The pointer gives no direct access to its exception, so it is rethrown and caught again
        // here; a null pointer must not be rethrown, hence the check above.
        try {
            std::rethrow_exception(m_e);
        } catch (const std::exception& inner) {
            // Through a reference to a polymorphic class typeid gives the thrown type, not
            // std::exception.
            m_typeName = TypeNames::ShortName(typeid(inner));
            wrappedMessage = inner.what();
        } catch (...) {
            // Asks the C++ ABI for the type, since a thrown int, for example, has no common base
            // to catch.
            const std::type_info* type = abi::__cxa_current_exception_type();
            m_typeName = type ? TypeNames::ShortName(*type) : std::string("unknown");
        }
    }
    Compose(prefix, wrappedMessage);
}

CatchedException::CatchedException(std::string_view prefix, const std::exception& e)
    : m_typeName(TypeNames::ShortName(typeid(e))) {
    Compose(prefix, e.what());
}

void CatchedException::Compose(std::string_view prefix, std::string_view wrappedMessage) {
    // The 4 covers the blank and the three characters of " - ".
    m_message.reserve(prefix.size() + m_typeName.size() + wrappedMessage.size() + 4);
    m_message.append(prefix).append(" ").append(m_typeName).append(" - ").append(wrappedMessage);
}

std::string CatchedException::StackTrace() const { return "\n^^^"; }

void CatchedException::Log(std::string_view prefix, std::exception_ptr e) {
    CatchedException caught(prefix, std::move(e));
    Engine::Log::Exception(caught.Message(), caught.StackTrace());
}

void CatchedException::Log(std::string_view prefix, const std::exception& e) {
    CatchedException caught(prefix, e);
    Engine::Log::Exception(caught.Message(), caught.StackTrace());
}

}  // namespace Tavro
