/*
 * Exercises Sprite::Create and the accessors of its result: rectangle and pivot come back
 * unchanged, the sprite shares ownership of the texture, and a bad rectangle or null texture
 * throws.
 */
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

#include "support/EngineFixture.h"

namespace {

using Engine::Rect;
using Engine::Sprite;
using Engine::Texture2D;
using Engine::Vector2;

class SpriteTest : public TestSupport::EngineTest {};

TEST_F(SpriteTest, KeepsRectanglePivotAndItsTexture) {
    auto texture = std::make_shared<Texture2D>(8, 4);
    // Create takes over the shared_ptr below, so the raw pointer serves the later comparison and
    // the weak_ptr shows when the last owner goes.
    Texture2D* raw = texture.get();
    std::weak_ptr<Texture2D> watch = texture;
    auto sprite = Sprite::Create(std::move(texture), Rect(2, 1, 6, 3), Vector2(0.25f, 1.0f));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->GetRect(), Rect(2, 1, 6, 3));
    EXPECT_EQ(sprite->Pivot(), Vector2(0.25f, 1.0f));
    EXPECT_EQ(sprite->Texture(), raw);
    EXPECT_FALSE(watch.expired());  // the sprite alone keeps it

    sprite.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(SpriteTest, ReadsNoTextureOnceItIsDestroyed) {
    auto texture = std::make_shared<Texture2D>(2, 2);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 2, 2), Vector2(0.5f, 0.5f));
    Engine::Object::DestroyImmediate(texture.get());
    EXPECT_EQ(sprite->Texture(), nullptr);
}

TEST_F(SpriteTest, RectangleMustLieInsideTheTexture) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto texture = std::make_shared<Texture2D>(8, 4);
    EXPECT_TRUE(Sprite::Create(texture, Rect(0, 0, 8, 4), Vector2()));
    // An empty rectangle on the far corner still fits, as 8 + 0 and 4 + 0 stay within 8 x 4.
    EXPECT_TRUE(Sprite::Create(texture, Rect(8, 4, 0, 0), Vector2()));
    // 7 + 2 passes the width of 8 and 3 + 2 the height of 4. NaN compares false with everything,
    // so a plain "x < 0" test would let it through.
    for (const Rect& r : {Rect(-1, 0, 2, 2), Rect(0, -0.5f, 2, 2), Rect(7, 0, 2, 2), Rect(0, 3, 1, 2),
                          Rect(4, 2, -1, 1), Rect(nan, 0, 1, 1), Rect(0, 0, nan, 1)})
        EXPECT_THROW(Sprite::Create(texture, r, Vector2()), std::invalid_argument) << r.x << "," << r.y;
    EXPECT_THROW(Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2()), std::invalid_argument);
}

}  // namespace
