#pragma once

// ENGINE_ASSERT(cond, "why") checks an invariant of our own code. It is active in Debug builds (the test
// build) and aborts with the condition, the reason and the place; in other builds it compiles to nothing,
// so the code after it must still survive the broken state (assert, then guard).
// Errors a caller makes are logged, not asserted.

#if defined(TAVRO_ASSERTS)
namespace Engine::detail {
[[noreturn]] void AssertFailed(const char* condition, const char* why, const char* file, int line);
}
#define ENGINE_ASSERT(cond, why)                                                    \
    do {                                                                            \
        if (!(cond)) ::Engine::detail::AssertFailed(#cond, why, __FILE__, __LINE__); \
    } while (false)
#define ENGINE_ASSERTS_ENABLED 1
#else
#define ENGINE_ASSERT(cond, why) \
    do {                         \
        (void)sizeof(!(cond));   \
    } while (false)
#define ENGINE_ASSERTS_ENABLED 0
#endif
