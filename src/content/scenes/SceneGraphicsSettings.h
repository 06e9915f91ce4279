#pragma once

namespace Engine {
class GameObject;
}

namespace Content {

// The game's quality levels, one per GlobalQuality value: "Low", "Medium", "High". Registered to run at start-up.
void ApplyQualityLevels();

// The object in each game scene that applies the graphics settings when the scene starts, with the values the
// first run writes.
Engine::GameObject* BuildGraphicsSettings();

}  // namespace Content
