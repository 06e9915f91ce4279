/*
 * Checks how a currency record pairs the name it was given with the enum value parsed from it, in
 * memory and through JSON. The first test builds records from names and from enum values. The
 * second writes a record, reads one back and then overwrites it, so the type has to be derived
 * again each time.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/io/JsonFields.h"
#include "game/currency/CurrencyRecord.h"

using Game::Scripts::Currency::CurrencyRecord;
using Game::Scripts::Currency::CurrencyType;

namespace {

TEST(CurrencyRecordTest, NameParsesAsExactMemberNameOnly) {
    // Only an exact, case-sensitive name matches. A leading space, a number, an unknown name or an
    // empty one gives Undefined and no error.
    const struct {
        const char* name;
        CurrencyType type;
    } cases[] = {
        {"Coins", CurrencyType::Coins},      {"Undefined", CurrencyType::Undefined}, {"coins", CurrencyType::Undefined},
        {"COINS", CurrencyType::Undefined},  {" Coins", CurrencyType::Undefined},    {"1", CurrencyType::Undefined},
        {"Gems", CurrencyType::Undefined},   {"", CurrencyType::Undefined},
    };
    for (const auto& c : cases) {
        CurrencyRecord record(std::string(c.name), 5, 3);
        EXPECT_EQ(record.currencyType(), c.type) << c.name;
        EXPECT_EQ(record.rawCurrencyType(), c.name);  // kept as given
        EXPECT_EQ(record.amount(), 5);
        EXPECT_EQ(record.TotalEarnings(), 3);
    }
    // Built from the enum value, a record fills in the raw name itself, so both forms are
    // available either way.
    EXPECT_EQ(CurrencyRecord(CurrencyType::Coins, 1, 0).rawCurrencyType(), "Coins");
    EXPECT_EQ(CurrencyRecord(CurrencyType::Undefined, 1, 0).rawCurrencyType(), "Undefined");
}

TEST(CurrencyRecordTest, EditorDataFieldsAndTypeAfterReadBack) {
    EXPECT_EQ(Engine::JsonFields::ToJson(CurrencyRecord(CurrencyType::Coins, 250, 40)),
              R"({"m_currencyType":"Coins","m_amount":250,"m_totalEarnings":40})");

    auto price = Engine::JsonFields::FromJson<CurrencyRecord>(R"({"m_currencyType":"Coins","m_amount":300})");
    // The serializer's read-back hook derives the type from the name.
    EXPECT_EQ(price.currencyType(), CurrencyType::Coins);
    EXPECT_EQ(price.amount(), 300);
    // The JSON above has no m_totalEarnings, and the field reads as zero.
    EXPECT_EQ(price.TotalEarnings(), 0);

    // Reading over a record re-parses the new name.
    Engine::JsonFields::FromJsonOverwrite(R"({"m_currencyType":"Diamonds"})", price);
    // The type was Coins before the overwrite, so a stale parse would show here.
    EXPECT_EQ(price.currencyType(), CurrencyType::Undefined);
    EXPECT_EQ(price.rawCurrencyType(), "Diamonds");
}

}  // namespace
