#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "game/questsmodule/core/QuestsSave.h"

namespace Game::Scripts::Common::PlayerProgress {

// The next daily reset moment and the progress of the day's quests.
class DailyQuestsSaveDataSE {
public:
    DailyQuestsSaveDataSE();

    // A stored text that is not a valid "MM/dd/yyyy HH:mm:ss" moment reads as DateTime::MinValue.
    Engine::DateTime ResetDateTime() const;
    void SetResetDateTime(Engine::DateTime value);
    // Back to the minimum reset moment, with no saved quests.
    void Clear();

    template <class V>
    void Fields(V& v) {
        v("_resetDateTime", _resetDateTime);
        v("QuestsSave", QuestsSave);
    }

private:
    std::string _resetDateTime;

public:
    QuestsModule::Scripts::Core::QuestsSave QuestsSave;
};

}  // namespace Game::Scripts::Common::PlayerProgress
