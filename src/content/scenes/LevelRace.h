#pragma once

namespace Engine {
class GameObject;
}

namespace Content::Levels {

struct LevelRoad;

// The race on a built level road: the "Level" object with the level controller and every controller it
// drives (spawner, player controller and its input senders, time scale, rewards, overtakes, records, the
// after-death rule, bonuses, pick-ups), the "Traffic" object with the traffic and its cars, the sun with the
// night map's street lights and the tunnel's light switch, the race and crash cameras, and the HUD. The bike comes from the spawner when the level starts.
Engine::GameObject* BuildRace(const LevelRoad& level, Engine::GameObject* road);

}  // namespace Content::Levels
