/*
 * Checks the keyword set behind Shader's static functions: enabling, case-sensitive lookup,
 * listing and disabling, including a keyword that was never set.
 */
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using Engine::Shader;
using ShaderTest = TestSupport::EngineTest;

TEST_F(ShaderTest, GlobalKeywordsAreSetOnceAndCleared) {
    EXPECT_FALSE(Shader::IsKeywordEnabled("QUALITY_HIGH"));
    Shader::EnableKeyword("QUALITY_HIGH");
    Shader::EnableKeyword("FOG");
    Shader::EnableKeyword("QUALITY_HIGH");
    EXPECT_TRUE(Shader::IsKeywordEnabled("QUALITY_HIGH"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("quality_high"));
    // QUALITY_HIGH was enabled first and twice, yet it is expected once and after FOG: no
    // duplicates, and not insertion order.
    EXPECT_EQ(Shader::EnabledGlobalKeywords(), (std::vector<std::string>{"FOG", "QUALITY_HIGH"}));
    Shader::DisableKeyword("QUALITY_HIGH");
    Shader::DisableKeyword("NEVER_SET");
    EXPECT_EQ(Shader::EnabledGlobalKeywords(), (std::vector<std::string>{"FOG"}));
}

}  // namespace
