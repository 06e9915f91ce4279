#pragma once
#include <exception>
#include <string>
#include <string_view>

namespace Tavro {

// A caught exception as the framework reports it: its message is the prefix naming the place, a blank, the
// wrapped exception's type name, " - " and the wrapped message. Only ever written to the log, never thrown.
class CatchedException : public std::exception {
public:
    // Wraps an exception held by pointer (std::current_exception() in a catch block); any thrown type works,
    // and one that is not a std::exception has an empty message.
    CatchedException(std::string_view prefix, std::exception_ptr e);
    CatchedException(std::string_view prefix, const std::exception& e);

    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const { return m_message; }
    // The wrapped exception; null when it was given by reference.
    const std::exception_ptr& e() const { return m_e; }
    const std::string& WrappedTypeName() const { return m_typeName; }
    // C++ exceptions record no trace of their own, so only the closing marker line remains.
    std::string StackTrace() const;

    // Writes one exception entry to the engine log.
    static void Log(std::string_view prefix, std::exception_ptr e);
    static void Log(std::string_view prefix, const std::exception& e);

private:
    void Compose(std::string_view prefix, std::string_view wrappedMessage);

    std::exception_ptr m_e;
    std::string m_typeName;
    std::string m_message;
};

}  // namespace Tavro
