#pragma once
#include <string>
#include <typeinfo>

namespace Tavro {

// Readable type names for log lines.
class TypeNames {
public:
    // The demangled name without its namespaces or enclosing classes: "Tavro::AwakeStatic::SkipAwakeStatic"
    // gives "SkipAwakeStatic", "std::out_of_range" gives "out_of_range"; template arguments are kept.
    static std::string ShortName(const std::type_info& type);
    // The full demangled name.
    static std::string FullName(const std::type_info& type);
};

}  // namespace Tavro
