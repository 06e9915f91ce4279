#include "game/common/playerprogress/MapRecordsSE.h"

#include <algorithm>

namespace Game::Scripts::Common::PlayerProgress {

std::shared_ptr<MapRecordsSE::MapRecordsSaveData> MapRecordsSE::GetMapRecordsOrEmpty(const std::string& sceneName) {
    auto it = std::find_if(_saves.begin(), _saves.end(),
                           [&](const auto& entry) { return entry && entry->SceneName == sceneName; });
    if (it != _saves.end()) return *it;
    auto entry = std::make_shared<MapRecordsSaveData>();
    entry->SceneName = sceneName;
    _saves.push_back(entry);
    return entry;
}

void MapRecordsSE::SetMapRecords(const std::string& sceneName, std::shared_ptr<MapRecordsSaveData> record) {
    if (!record) return;
    // Every entry of the scene goes, so a document that held duplicates is left with one.
    std::erase_if(_saves, [&](const auto& entry) { return entry && entry->SceneName == sceneName; });
    _saves.push_back(std::move(record));
}

}  // namespace Game::Scripts::Common::PlayerProgress
