#pragma once
#include <string>
#include <utility>

namespace Tavro {

// A content location: a root prefix and a postfix.
class PathInfo {
public:
    PathInfo() = default;
    PathInfo(std::string prefix_, std::string postfix_) : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}

    std::string prefix;
    std::string postfix;

    template <class V>
    void Fields(V& v) {
        v("prefix", prefix);
        v("postfix", postfix);
    }
};

}  // namespace Tavro
