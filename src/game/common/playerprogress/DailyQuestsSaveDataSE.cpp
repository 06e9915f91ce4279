/*
 * Keeps the reset moment as text and converts it on each access, so the saved document holds a
 * plain string while callers work with DateTime values.
 */
#include "game/common/playerprogress/DailyQuestsSaveDataSE.h"

#include "engine/io/Log.h"

namespace Game::Scripts::Common::PlayerProgress {

DailyQuestsSaveDataSE::DailyQuestsSaveDataSE() : _resetDateTime(Engine::DateTime::MinValue.ToInvariantString()) {}

Engine::DateTime DailyQuestsSaveDataSE::ResetDateTime() const {
    if (auto parsed = Engine::DateTime::TryParseInvariant(_resetDateTime)) return *parsed;
    // The minimum moment has always passed, so the day's quests reset.
    Engine::Log::Warning("DailyQuestsSaveDataSE: unreadable reset moment \"" + _resetDateTime +
                         "\", using the minimum date and time");
    return Engine::DateTime::MinValue;
}

void DailyQuestsSaveDataSE::SetResetDateTime(Engine::DateTime value) { _resetDateTime = value.ToInvariantString(); }

// Goes through the setter so that the text stays in the format ResetDateTime parses.
void DailyQuestsSaveDataSE::Clear() {
    SetResetDateTime(Engine::DateTime::MinValue);
    QuestsSave.Clear();
}

}  // namespace Game::Scripts::Common::PlayerProgress
