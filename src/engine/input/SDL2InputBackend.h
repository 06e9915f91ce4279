#pragma once
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "engine/math/Vector2.h"

namespace Engine {

// Turns SDL's input events into the engine's input, for the frames after them. The window's event loop hands
// each event over; positions are flipped to the engine's bottom-left origin using the screen size. On a phone
// platform without a touch screen the left mouse button also drives a finger, as the game reads touches there.
class SDL2InputBackend {
public:
    SDL2InputBackend() = default;
    ~SDL2InputBackend();
    SDL2InputBackend(const SDL2InputBackend&) = delete;
    SDL2InputBackend& operator=(const SDL2InputBackend&) = delete;

    // True when the event was an input event (taken, or deliberately ignored such as key repeats).
    bool HandleEvent(const SDL_Event& event);
    // Opens the accelerometer and gyroscope when SDL's sensor subsystem is up, so their updates arrive.
    void OpenSensors();
    bool HasAccelerometer() const;
    // Without an accelerometer, tilts the device by the "Horizontal" axis (arrow keys, A/D, a controller's stick):
    // gravity along -y held upright, all along x at full lock, as the tilt steering reads it. Once per frame.
    void TiltFromAxes();

private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        int32_t fingerId = 0;
        Vector2 position;
    };
    Finger* FindFinger(SDL_FingerID id);
    int32_t FreeFingerId() const;
    bool HandleFinger(const SDL_TouchFingerEvent& e, Uint32 type);
    void HandleSensor(const SDL_SensorEvent& e);
    void MouseAsFinger(Uint32 type, Vector2 position);

    std::vector<Finger> fingers_;
    bool touchScreenSeen_ = false;
    float tilt_ = 2.0f;  // the axis value last posted as a tilt; none yet while outside -1 .. 1
    int32_t mouseFinger_ = -1;  // the finger the held left button drives, -1 when none
    std::vector<SDL_GameController*> controllers_;
    std::vector<SDL_Sensor*> sensors_;
};

}  // namespace Engine
