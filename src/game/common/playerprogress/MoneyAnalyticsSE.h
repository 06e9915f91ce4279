#pragma once
#include <cstdint>

namespace Game::Scripts::Common::PlayerProgress {

struct MoneyAnalyticsSE {
    int32_t TotalEarnings = 0;  // the wallet's total earnings at the last money-analytics check

    template <class V>
    void Fields(V& v) {
        v("TotalEarnings", TotalEarnings);
    }
};

}  // namespace Game::Scripts::Common::PlayerProgress
