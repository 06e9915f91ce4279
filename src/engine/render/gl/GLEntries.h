#pragma once

namespace Engine::GL {

// GPU copies kept per engine asset (a map from the asset to an entry holding the asset's `life`): freeing one,
// the dead ones, or all of them.
template <class Map, class Key, class Free>
void EraseEntry(Map& entries, const Key* key, Free free) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    free(it->second);
    entries.erase(it);
}

template <class Map, class Free>
void EraseDeadEntries(Map& entries, Free free) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.life && it->second.life->alive) {
            ++it;
            continue;
        }
        free(it->second);
        it = entries.erase(it);
    }
}

template <class Map, class Free>
void EraseAllEntries(Map& entries, Free free) {
    for (auto& entry : entries) free(entry.second);
    entries.clear();
}

}  // namespace Engine::GL
