/*
 * Prints the place, condition and reason of a failed assertion to stderr and aborts; compiled only
 * with TAVRO_ASSERTS defined.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

#if defined(TAVRO_ASSERTS)
namespace Engine::detail {
void AssertFailed(const char* condition, const char* why, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, condition, why);
    std::fflush(stderr);
    std::abort();
}
}  // namespace Engine::detail
#endif
