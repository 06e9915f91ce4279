/*
 * Returns the inverse of total distance times speed gap, 1 / 40 = 0.025 with the defaults, and at
 * most 1.
 */
#include "game/levels/Tester.h"

#include <algorithm>

namespace Game::Scripts::Levels {

float Tester::Evaluate() const {
    return 1.0f / std::max((m_distance + m_brakeDistance) * (m_speedBack - m_speedFront), 1.0f);
}

}  // namespace Game::Scripts::Levels
