/*
 * Keeps a currency's name and enum value in step. One constructor derives the name from the type;
 * the other, like the step after reading back, derives the type from the name.
 */
#include "game/currency/CurrencyRecord.h"

#include <utility>

namespace Game::Scripts::Currency {

CurrencyRecord::CurrencyRecord(CurrencyType type, int32_t amount, int32_t totalEarnings)
    : m_currencyType(CurrencyTypeName(type)), m_amount(amount), m_totalEarnings(totalEarnings), m_type(type) {}

CurrencyRecord::CurrencyRecord(std::string type, int32_t amount, int32_t totalEarnings)
    : m_currencyType(std::move(type)), m_amount(amount), m_totalEarnings(totalEarnings) {
    OnAfterDeserialize();
}

void CurrencyRecord::OnAfterDeserialize() {
    m_type = ParseCurrencyType(m_currencyType).value_or(CurrencyType::Undefined);
}

}  // namespace Game::Scripts::Currency
