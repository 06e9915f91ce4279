#pragma once
#include <cstdint>
#include <string>

#include "game/currency/CurrencyType.h"

namespace Game::Scripts::Currency {

// A currency name with an amount and lifetime earnings: a wallet record, or the editor-set price of an item.
class CurrencyRecord {
public:
    CurrencyRecord() = default;
    CurrencyRecord(CurrencyType type, int32_t amount, int32_t totalEarnings);
    // The name is kept as given; a name that is no member gives Undefined.
    CurrencyRecord(std::string type, int32_t amount, int32_t totalEarnings);

    CurrencyType currencyType() const { return m_type; }
    int32_t amount() const { return m_amount; }
    const std::string& rawCurrencyType() const { return m_currencyType; }
    int32_t TotalEarnings() const { return m_totalEarnings; }

    void OnBeforeSerialize() {}
    // Call after the fields have been read back: the type is not saved, only its name.
    void OnAfterDeserialize();

    template <class V>
    void Fields(V& v) {
        v("m_currencyType", m_currencyType);
        v("m_amount", m_amount);
        v("m_totalEarnings", m_totalEarnings);
    }

private:
    std::string m_currencyType;
    int32_t m_amount = 0;
    int32_t m_totalEarnings = 0;
    CurrencyType m_type = CurrencyType::Undefined;
};

}  // namespace Game::Scripts::Currency
