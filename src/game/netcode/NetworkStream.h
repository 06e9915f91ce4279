#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace Game::Scripts::Netcode {

// PENDING(RealtimeRoom): the realtime client's serialization stream; this one holds the values of one tick.
// A stream either writes (on the view's owner) or reads (on the other clients), one value after another.
class NetworkStream {
public:
    static NetworkStream Writing() { return NetworkStream(true, {}); }
    static NetworkStream Reading(std::vector<float> received) { return NetworkStream(false, std::move(received)); }

    bool IsWriting() const { return m_writing; }
    bool IsReading() const { return !m_writing; }
    void SendNext(float value);  // nothing on a reading stream
    // The next value in order; 0 once every value was read, and on a writing stream.
    float ReceiveNext();
    const std::vector<float>& Values() const { return m_values; }

private:
    NetworkStream(bool writing, std::vector<float> values) : m_writing(writing), m_values(std::move(values)) {}

    bool m_writing;
    std::vector<float> m_values;
    std::size_t m_next = 0;
};

// A component the view serializes on every tick, in its slot of the view's observed components.
class IObservedComponent {
public:
    virtual ~IObservedComponent() = default;
    virtual void OnSerializeView(NetworkStream& stream) = 0;
};

}  // namespace Game::Scripts::Netcode
