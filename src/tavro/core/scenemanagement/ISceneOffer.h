#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "tavro/core/scenemanagement/OfferReply.h"

namespace Tavro {

using SceneNames = std::set<std::string>;

// Something that may happen while a scene switch has darkened the screen, before the target loads. The
// scene loader asks its registered offers from the highest priority down. Main thread only.
class ISceneOffer {
public:
    virtual ~ISceneOffer() = default;

    // Nothing to do; such an offer is not registered.
    virtual bool IsEmpty() = 0;
    // May still be asked; an invalid offer is dropped from the registry when met.
    virtual bool IsValid() = 0;
    // Higher is asked first.
    virtual int32_t priority() const = 0;
    virtual OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) = 0;
    // The scenes the offer is about; null when it has none.
    virtual const SceneNames* ScenesList() const = 0;
    // The scene the offer switches to when it is shown.
    virtual std::optional<std::string> OfferScene() const = 0;
};

}  // namespace Tavro
