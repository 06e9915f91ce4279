/*
 * Turns a type_info into text through the C++ ABI demangler. ShortName starts from FullName's
 * result and cuts off the leading scopes, then an ABI tag.
 */
#include "tavro/core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavro {

std::string TypeNames::FullName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the pointer needs free as its deleter,
    // not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeNames::ShortName(const std::type_info& type) {
    std::string full = FullName(type);
    // Scope separators only count outside template arguments and parameter lists.
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // Each separator at depth 0 moves the start, so the last one wins:
            // "Tavro::Box<Tavro::Item>" starts at 7 and gives "Box<Tavro::Item>".
            start = i + 2;
            ++i;
        }
    }
    std::string name = full.substr(start);
    // libstdc++ marks some types with an ABI tag, e.g. "failure[abi:cxx11]".
    if (auto tag = name.find("[abi:"); tag != std::string::npos) {
        auto close = name.find(']', tag);
        if (close != std::string::npos) name.erase(tag, close - tag + 1);
    }
    return name;
}

}  // namespace Tavro
