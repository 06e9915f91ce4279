#pragma once
#include <vector>

#include "game/questsmodule/core/QuestSave.h"

namespace Game::QuestsModule::Scripts::Core {

// The saved states of a list of quests, written as {"_save":[...]}.
class QuestsSave {
public:
    void Clear() { _save.clear(); }

    template <class V>
    void Fields(V& v) {
        v("_save", _save);
    }

private:
    std::vector<QuestSave> _save;
};

}  // namespace Game::QuestsModule::Scripts::Core
