/*
 * Appends floats while writing and hands them back in the same order while reading.
 */
#include "game/netcode/NetworkStream.h"

namespace Game::Scripts::Netcode {

void NetworkStream::SendNext(float value) {
    if (m_writing) m_values.push_back(value);
}

float NetworkStream::ReceiveNext() {
    if (m_writing || m_next >= m_values.size()) return 0.0f;
    return m_values[m_next++];
}

}  // namespace Game::Scripts::Netcode
