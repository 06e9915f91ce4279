#pragma once
#include <string>
#include <vector>

namespace Game::Scripts::Common::PlayerProgress {

// Scene names of the maps bought with coins.
class UnlockedMapsSE {
public:
    void SetUnlocked(const std::string& mapName);
    bool IsUnlocked(const std::string& mapName) const;

    template <class V>
    void Fields(V& v) {
        v("_unlockedElements", _unlockedElements);
    }

private:
    std::vector<std::string> _unlockedElements;
};

}  // namespace Game::Scripts::Common::PlayerProgress
