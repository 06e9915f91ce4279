/*
 * Finds a response header by scanning in order; the returned view borrows the response's own
 * string.
 */
#include "engine/net/HttpResponse.h"

#include "engine/core/TextCompare.h"

namespace Engine {

std::string_view HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsIgnoreCase(key, name)) return value;
    return {};
}

}  // namespace Engine
