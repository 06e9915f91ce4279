/*
 * Checks the JSON form of the serializable holder and how loading differs from setting. A value is
 * written as a single member, and loading replaces the stored value without running the attached
 * handlers. Missing text is written as empty text, so a round trip does not bring back the
 * difference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/JsonFields.h"
#include "game/observable/SerializableObservableValue.h"

using Engine::JsonFields;
using Game::Scripts::Observable::SerializableObservableValue;

namespace {

TEST(SerializableObservableValueTest, WrittenAsOneValueMember) {
    EXPECT_EQ(JsonFields::ToJson(SerializableObservableValue<int32_t>(1)), R"({"_value":1})");
    // A whole float is written without a decimal point, so it looks the same as the integer above.
    EXPECT_EQ(JsonFields::ToJson(SerializableObservableValue<float>(1.0f)), R"({"_value":1})");
    EXPECT_EQ(JsonFields::ToJson(SerializableObservableValue<float>(0.5f)), R"({"_value":0.5})");
    EXPECT_EQ(JsonFields::ToJson(SerializableObservableValue<std::optional<std::string>>("Rider")),
              R"({"_value":"Rider"})");
    EXPECT_EQ(JsonFields::ToJson(SerializableObservableValue<std::optional<std::string>>(std::nullopt)),
              R"({"_value":""})");
}

TEST(SerializableObservableValueTest, LoadingSetsTheValueWithoutEvents) {
    SerializableObservableValue<float> volume(1.0f);
    int raised = 0;
    volume.OnValueChanged += [&](float) { ++raised; };

    JsonFields::FromJsonOverwrite(R"({"_value":0.25})", volume);
    EXPECT_EQ(volume.Value(), 0.25f);
    EXPECT_EQ(raised, 0);

    // The loaded 0.25 is what the next set is compared with, so setting it again is silent and 0.5
    // is the first change.
    volume.SetValue(0.25f);
    EXPECT_EQ(raised, 0);
    volume.SetValue(0.5f);
    EXPECT_EQ(raised, 1);
}

TEST(SerializableObservableValueTest, LoadedEmptyTextIsAText) {
    SerializableObservableValue<std::optional<std::string>> name(std::nullopt);
    int raised = 0;
    name.OnValueChanged += [&](const std::optional<std::string>&) { ++raised; };
    JsonFields::FromJsonOverwrite(R"({"_value":""})", name);
    EXPECT_EQ(name.Value(), std::optional<std::string>(""));
    // Silent only because the load replaced the missing text with an empty one. From no text to
    // empty text would count as a change.
    name.SetValue("");
    EXPECT_EQ(raised, 0);
}

}  // namespace
