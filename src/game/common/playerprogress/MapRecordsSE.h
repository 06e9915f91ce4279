#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/maps/data/serialized/MapRecordsSaveData.h"

namespace Game::Scripts::Common::PlayerProgress {

// Best results per map. Entries are shared: callers raise the values of the entry they looked up
// and hand it back through SetMapRecords.
class MapRecordsSE {
public:
    using MapRecordsSaveData = Maps::Data::Serialized::MapRecordsSaveData;

    // The scene's entry; a scene without one gets a zeroed entry appended.
    std::shared_ptr<MapRecordsSaveData> GetMapRecordsOrEmpty(const std::string& sceneName);
    // Replaces the scene's entry by record, placed last. A null record changes nothing.
    void SetMapRecords(const std::string& sceneName, std::shared_ptr<MapRecordsSaveData> record);

    template <class V>
    void Fields(V& v) {
        v("_saves", _saves);
    }

private:
    std::vector<std::shared_ptr<MapRecordsSaveData>> _saves;
};

}  // namespace Game::Scripts::Common::PlayerProgress
