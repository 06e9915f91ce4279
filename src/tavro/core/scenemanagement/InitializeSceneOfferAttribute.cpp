/*
 * Keeps the list of marked offer classes, each with a factory, in a function-local static that
 * exists before the first static registration reaches it. SceneOfferRegistration adds and removes
 * entries, and MarkedClasses hands out the factories.
 */
#include "tavro/core/scenemanagement/InitializeSceneOfferAttribute.h"

#include <algorithm>
#include <utility>

namespace Tavro::SceneManagement {

std::vector<InitializeSceneOfferAttribute::Entry>& InitializeSceneOfferAttribute::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool InitializeSceneOfferAttribute::Mark(std::type_index type, Factory create) {
    auto& entries = Entries();
    // On false a SceneOfferRegistration does not unmark later, so a duplicate's end leaves the
    // first entry in place.
    if (!create || std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; }))
        return false;
    entries.push_back(Entry{type, std::move(create)});
    return true;
}

void InitializeSceneOfferAttribute::Unmark(std::type_index type) {
    std::erase_if(Entries(), [&](const Entry& e) { return e.type == type; });
}

std::vector<InitializeSceneOfferAttribute::Factory> InitializeSceneOfferAttribute::MarkedClasses() {
    // Copies, so the caller can run them while the list changes.
    std::vector<Factory> factories;
    for (const auto& entry : Entries()) factories.push_back(entry.create);
    return factories;
}

}  // namespace Tavro::SceneManagement
