#pragma once

namespace Game::Scripts::IO {

// JSON text, pretty-printed when asked.
// PENDING(JsonSerializer): no caller serialises through it yet, so it has no operations.
class JsonSerializer {
public:
    JsonSerializer() = default;
    explicit JsonSerializer(bool prettyPrint) : m_prettyPrint(prettyPrint) {}
    bool PrettyPrint() const { return m_prettyPrint; }

private:
    bool m_prettyPrint = false;
};

}  // namespace Game::Scripts::IO
