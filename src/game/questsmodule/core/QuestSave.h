#pragma once
#include <cstdint>

namespace Game::QuestsModule::Scripts::Core {

// The saved state of one quest.
struct QuestSave {
    int32_t ID = 0;
    int32_t CurrentScore = 0;
    bool Claimed = false;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("CurrentScore", CurrentScore);
        v("Claimed", Claimed);
    }
};

}  // namespace Game::QuestsModule::Scripts::Core
