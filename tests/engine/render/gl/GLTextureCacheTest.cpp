#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "engine/core/QualitySettings.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GLTestContext.h"
#include "engine/render/gl/GLTextureCache.h"

namespace Engine::Testing {
namespace {

class GLTextureCacheTest : public GLTest {
protected:
    void TearDown() override {
        QualitySettings::ResetForTests();
        GLTest::TearDown();
    }

    static GLint BaseLevel(GLuint texture) {
        GLint base = -1;
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, &base);
        return base;
    }
};

struct MipmapLimitCase {
    int32_t width;
    int32_t height;
    bool mipChain;
    int32_t limit;
    GLint base;
};

// The base level skips the quality's mipmap limit, down to the smallest level of the chain; a texture
// without a chain keeps its only level.
TEST_F(GLTextureCacheTest, BaseLevelFollowsTheMipmapLimit) {
    const MipmapLimitCase cases[] = {
        {16, 16, true, 0, 0},  {16, 16, true, 1, 1},  {16, 16, true, 3, 3}, {16, 16, true, 4, 4},
        {16, 16, true, 9, 4},  {16, 4, true, 2, 2},   {4, 16, true, 9, 4},  {16, 16, false, 2, 0},
        {1, 1, true, 2, 0},
    };
    for (const MipmapLimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " chain " << c.mipChain << " limit "
                                        << c.limit);
        QualitySettings::SetGlobalTextureMipmapLimit(c.limit);
        GL::TextureCache cache;
        Texture2D texture(c.width, c.height, TextureFormat::RGBA32, c.mipChain);
        EXPECT_EQ(BaseLevel(cache.Sample(&texture)), c.base);
    }
}

// A change of the limit reaches textures already uploaded, and an image uploaded again keeps the limit.
TEST_F(GLTextureCacheTest, BaseLevelFollowsLimitChanges) {
    GL::TextureCache cache;
    Texture2D texture(8, 8);
    EXPECT_EQ(BaseLevel(cache.Sample(&texture)), 0);

    QualitySettings::SetGlobalTextureMipmapLimit(2);
    EXPECT_EQ(BaseLevel(cache.Sample(&texture)), 2);

    texture.SetPixels32(std::vector<Color32>(64, Color32{10, 20, 30, 255}));
    EXPECT_EQ(BaseLevel(cache.Sample(&texture)), 2);

    QualitySettings::SetGlobalTextureMipmapLimit(0);
    EXPECT_EQ(BaseLevel(cache.Sample(&texture)), 0);
}

}  // namespace
}  // namespace Engine::Testing
