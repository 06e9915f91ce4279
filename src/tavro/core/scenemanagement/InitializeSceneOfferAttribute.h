#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "tavro/core/scenemanagement/ISceneOffer.h"

namespace Tavro::SceneManagement {

// The marked offer classes: the scene loader creates one of each, through its parameterless constructor, the
// first time it needs its offers. A class is marked at most once. Marking happens during static
// initialisation; main thread only afterwards.
class InitializeSceneOfferAttribute {
public:
    using Factory = std::function<std::shared_ptr<ISceneOffer>()>;

    // False when the class is marked already.
    static bool Mark(std::type_index type, Factory create);
    static void Unmark(std::type_index type);
    // In the order they were marked.
    static std::vector<Factory> MarkedClasses();

private:
    struct Entry {
        std::type_index type;
        Factory create;
    };
    static std::vector<Entry>& Entries();
};

// Marks T for as long as it lives: `static SceneOfferRegistration<MyOffer> registration;`.
template <class T>
class SceneOfferRegistration {
    static_assert(std::is_base_of_v<ISceneOffer, T>, "A scene offer implements ISceneOffer");
    static_assert(std::is_default_constructible_v<T>, "A scene offer has a public parameterless constructor");

public:
    SceneOfferRegistration()
        : m_marked(InitializeSceneOfferAttribute::Mark(typeid(T), [] { return std::make_shared<T>(); })) {}
    SceneOfferRegistration(const SceneOfferRegistration&) = delete;
    SceneOfferRegistration& operator=(const SceneOfferRegistration&) = delete;
    ~SceneOfferRegistration() {
        if (m_marked) InitializeSceneOfferAttribute::Unmark(typeid(T));
    }

private:
    bool m_marked;
};

}  // namespace Tavro::SceneManagement
