/*
 * Checks how a caught exception becomes a readable message and a log entry. The message joins a
 * prefix, the short type name and the exception's own text, so the type name tests at the end
 * cover the part the first two tests rely on. Exceptions are passed both as exception_ptr, which
 * can hold a thrown value of any type, and by reference.
 */
#include "tavro/core/CatchedException.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Log.h"
#include "tavro/core/AwakeStatic.h"
#include "tavro/core/TypeNames.h"
#include "tavro/core/Utils.h"

namespace Outer::Inner {
struct Failure : std::runtime_error {
    using runtime_error::runtime_error;
};
// A template in a nested namespace, to show what happens to scopes inside the argument list.
template <class T>
struct Boxed : std::exception {
    const char* what() const noexcept override { return "boxed"; }
};
}  // namespace Outer::Inner

namespace {

// Not derived from std::exception, so it has a type name but no text to report.
struct Plain {};

using Engine::LogLevel;
using Tavro::CatchedException;

// Keeps the exception alive beyond its catch block, with its real type. Gives null if the function
// returns without throwing.
std::exception_ptr Thrown(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// Failure("deep") gives "SafeEvent Failure - deep". A thrown 7 has no text, yet the separator
// stays: "SafeEvent int - ".
TEST(CatchedException, MessageIsPrefixTypeNameAndMessage) {
    struct Case {
        std::function<void()> thrower;
        const char* expected;
    };
    const Case cases[] = {
        {[] { throw std::logic_error("Collection was modified"); }, "SafeEvent logic_error - Collection was modified"},
        {[] { throw std::invalid_argument("bad"); }, "SafeEvent invalid_argument - bad"},
        {[] { throw std::out_of_range("index"); }, "SafeEvent out_of_range - index"},
        {[] { throw std::runtime_error(""); }, "SafeEvent runtime_error - "},
        {[] { throw Outer::Inner::Failure("deep"); }, "SafeEvent Failure - deep"},
        {[] { throw Outer::Inner::Boxed<Outer::Inner::Failure>(); }, "SafeEvent Boxed<Outer::Inner::Failure> - boxed"},
        {[] { throw Tavro::AwakeStatic::SkipAwakeStatic(); }, "SafeEvent SkipAwakeStatic - by Tavro Settings."},
        {[] { throw 7; }, "SafeEvent int - "},
        {[] { throw Plain(); }, "SafeEvent Plain - "},
    };
    for (const auto& c : cases) {
        auto e = Thrown(c.thrower);
        CatchedException caught("SafeEvent", e);
        EXPECT_EQ(caught.Message(), c.expected);
        EXPECT_STREQ(caught.what(), c.expected);
        // The wrapper must hand back the very same exception, not a copy, so the pointers are
        // compared.
        EXPECT_EQ(caught.e(), e);
    }
    // Built from a reference there is no exception_ptr to keep, so e() is null while the message
    // is formed as before.
    CatchedException byReference("Read texture", std::out_of_range("past the end"));
    EXPECT_EQ(byReference.Message(), "Read texture out_of_range - past the end");
    EXPECT_EQ(byReference.e(), nullptr);
}

// Both overloads are logged, one inside a catch block and one from a stored pointer, and each must
// add exactly one entry at Exception level.
TEST(CatchedException, LogWritesOneExceptionEntryWithTheTraceMarker) {
    Engine::ScopedLogCapture log;
    try {
        throw std::logic_error("Operation is not valid");
    } catch (const std::exception& e) {
        Tavro::Utils::LogException(e, "SafeEvent");
    }
    Tavro::Utils::LogException(Thrown([] { throw std::runtime_error("late"); }), "NextFrameCall");
    auto entries = log->Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Exception);
    EXPECT_EQ(entries[0].message, "SafeEvent logic_error - Operation is not valid");
    EXPECT_EQ(entries[0].stackTrace, "\n^^^");
    EXPECT_EQ(entries[1].level, LogLevel::Exception);
    EXPECT_EQ(entries[1].message, "NextFrameCall runtime_error - late");
}

// The scopes before the outermost name are cut, those within the angle brackets stay:
// std::vector<int> loses its leading std:: while std::allocator<int> keeps it. The spelling of
// that argument list comes from the standard library and demangler in use.
TEST(TypeNames, ShortNameDropsScopesButKeepsTemplateArguments) {
    EXPECT_EQ(Tavro::TypeNames::ShortName(typeid(Outer::Inner::Failure)), "Failure");
    EXPECT_EQ(Tavro::TypeNames::ShortName(typeid(std::vector<int>)), "vector<int, std::allocator<int> >");
    EXPECT_EQ(Tavro::TypeNames::ShortName(typeid(std::ios_base::failure)), "failure");
    EXPECT_EQ(Tavro::TypeNames::ShortName(typeid(int)), "int");
    EXPECT_EQ(Tavro::TypeNames::FullName(typeid(Outer::Inner::Failure)), "Outer::Inner::Failure");
}

}  // namespace
