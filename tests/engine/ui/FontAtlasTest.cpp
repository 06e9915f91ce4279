/*
 * Follows a glyph from the font through the atlas to the drawn text: Rasterize gives an alpha
 * bitmap, Place puts it in a slot on a page, and the text layout turns that slot into a uv
 * rectangle for the quads sent to the backend. Tests of whole texts go through the shared atlas,
 * while tests of placement and full pages build a small one of their own, so that counts and page
 * numbers start from zero. MaxAlpha ties both ends together by looking for ink inside a uv
 * rectangle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CanvasRendererTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

class FontAtlasTest : public UiTest::CanvasRendererFixture {
protected:
    // The search paths are static state of Font and one test here changes them; left that way,
    // later tests would run without a face.
    void TearDown() override {
        Font::SetSearchPaths(Font::DefaultSearchPaths());
        CanvasRendererFixture::TearDown();
    }
    static GlyphKey Key(char32_t c, int32_t size = 20, FontStyle style = FontStyle::Normal) {
        return {Font::GetDefault(), size, style, c};
    }
    // The largest alpha of the page's pixels inside the uv rectangle.
    static int MaxAlpha(const std::vector<Color32>& pixels, int w, int h, const Vector2& uvMin, const Vector2& uvMax) {
        int best = 0;
        // Rounding down at the start and up at the end takes in texels that the rectangle only
        // partly covers: at width 256, u from 0.1 to 0.2 scans x 25 to 51.
        for (int y = static_cast<int>(std::floor(uvMin.y * static_cast<float>(h)));
             y < static_cast<int>(std::ceil(uvMax.y * static_cast<float>(h))); ++y)
            for (int x = static_cast<int>(std::floor(uvMin.x * static_cast<float>(w)));
                 x < static_cast<int>(std::ceil(uvMax.x * static_cast<float>(w))); ++x)
                best = std::max(best, static_cast<int>(pixels[static_cast<size_t>(y * w + x)].a));
        return best;
    }
    // Fetches the page's pixels on every call, so a loop over many glyphs does better to fetch
    // them once and use the other overload.
    static int MaxAlpha(Texture2D& page, const Vector2& uvMin, const Vector2& uvMax) {
        return MaxAlpha(page.GetPixels32(), page.Width(), page.Height(), uvMin, uvMax);
    }
    Text* NewText(const std::string& text, int32_t size = 20) {
        RectTransform* canvas = NewCanvas("Canvas");
        RectTransform* rt = UI::CreateObject("Text", canvas);
        rt->SetSizeDelta({600, 100});
        auto* t = rt->gameObject()->AddComponent<Text>();
        t->SetFontSize(size);
        t->SetText(text);
        return t;
    }
};

TEST_F(FontAtlasTest, BitmapsCoverTheGlyphBoxRoundedOutwards) {
    const Font* font = Font::GetDefault();
    ASSERT_TRUE(font->HasFace());
    struct Case {
        char32_t c;
        float size;
        FontStyle style;
    };
    const Case cases[] = {{U'A', 20, FontStyle::Normal}, {U'g', 33, FontStyle::Normal}, {U'W', 12, FontStyle::Bold},
                          {U'j', 48, FontStyle::Italic}, {U'Ж', 24, FontStyle::Normal}, {U'.', 16, FontStyle::Normal}};
    for (const auto& c : cases) {
        const GlyphBox box = font->Box(c.c, c.size, c.style);
        const GlyphBitmap bitmap = font->Rasterize(c.c, c.size, c.style);
        ASSERT_GT(bitmap.width, 0);
        EXPECT_LE(static_cast<float>(bitmap.left), box.x0 + 1e-3f) << static_cast<int>(c.c);
        EXPECT_LE(static_cast<float>(bitmap.bottom), box.y0 + 1e-3f) << static_cast<int>(c.c);
        EXPECT_GE(static_cast<float>(bitmap.left + bitmap.width), box.x1 - 1e-3f) << static_cast<int>(c.c);
        EXPECT_GE(static_cast<float>(bitmap.bottom + bitmap.height), box.y1 - 1e-3f) << static_cast<int>(c.c);
        // The right edge may overshoot by less than one pixel: for x1 = 12.3 the bitmap has to end
        // at 13, which is 0.7 further, and 14 would fail.
        EXPECT_LT(static_cast<float>(bitmap.left + bitmap.width) - box.x1, 1.0f + 1e-3f);
        ASSERT_EQ(bitmap.alpha.size(), static_cast<size_t>(bitmap.width * bitmap.height));
        int inked = 0;
        for (uint8_t a : bitmap.alpha) inked += a > 0;
        EXPECT_GT(inked, 0) << static_cast<int>(c.c);
    }
    EXPECT_EQ(font->Rasterize(U' ', 20).width, 0) << "white space has no pixels";
}

TEST_F(FontAtlasTest, TheBitmapIsStoredBottomRowFirst) {
    // A T: its bar is in the top rows, only its stem in the bottom ones.
    const GlyphBitmap t = Font::GetDefault()->Rasterize(U'T', 40);
    ASSERT_GT(t.height, 4);
    // Sums the alpha of one row, counted from the bottom. The check compares the second row from
    // either end, because the outermost rows may hold only a partly covered edge; a height above 4
    // keeps the two rows apart.
    auto rowInk = [&](int32_t row) {
        int sum = 0;
        for (int32_t x = 0; x < t.width; ++x) sum += t.alpha[static_cast<size_t>(row * t.width + x)];
        return sum;
    };
    EXPECT_GT(rowInk(t.height - 2), 2 * rowInk(1));
}

TEST_F(FontAtlasTest, TextGlyphUvsAreDistinctRectanglesOfInkOnThePage) {
    Text* text = NewText("AbgQ");
    const TextGenerator& layout = text->cachedTextGenerator();
    ASSERT_EQ(layout.Glyphs().size(), 4u);
    Texture2D* page = FontAtlas::Shared().PageTexture(layout.AtlasPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Format(), TextureFormat::Alpha8);
    EXPECT_EQ(page->GetFilterMode(), FilterMode::Bilinear);
    std::set<std::pair<float, float>> corners;
    const auto pixels = page->GetPixels32();
    for (const auto& g : layout.Glyphs()) {
        EXPECT_GE(g.uvMin.x, 0.0f);
        EXPECT_GE(g.uvMin.y, 0.0f);
        EXPECT_LE(g.uvMax.x, 1.0f);
        EXPECT_LE(g.uvMax.y, 1.0f);
        EXPECT_LT(g.uvMin.x, g.uvMax.x);
        EXPECT_LT(g.uvMin.y, g.uvMax.y);
        // The uv rectangle has the glyph quad's shape: one texel per pixel at scale 1.
        EXPECT_NEAR((g.uvMax.x - g.uvMin.x) * static_cast<float>(page->Width()), g.max.x - g.min.x, 1e-2f);
        EXPECT_NEAR((g.uvMax.y - g.uvMin.y) * static_cast<float>(page->Height()), g.max.y - g.min.y, 1e-2f);
        EXPECT_GT(MaxAlpha(pixels, page->Width(), page->Height(), g.uvMin, g.uvMax), 128)
            << static_cast<char>(g.character);
        corners.insert({g.uvMin.x, g.uvMin.y});
    }
    EXPECT_EQ(corners.size(), 4u);
}

TEST_F(FontAtlasTest, TheTextDrawsItsGlyphQuadsWithTheAtlas) {
    Text* text = NewText("Hi there");
    text->SetColor({0, 1, 0, 1});
    Draw();
    ASSERT_EQ(backend.commands.size(), 1u);
    const auto& command = backend.commands[0];
    EXPECT_EQ(command.texture, FontAtlas::Shared().PageTexture(text->cachedTextGenerator().AtlasPage()));
    EXPECT_EQ(command.indices.size(), 7u * 6u) << "one quad per glyph but the space";
    for (const auto& v : command.vertices) EXPECT_EQ(v.color, Color32(0, 255, 0, 255));

    text->SetText("Hi");  // a layout change rebuilds the mesh
    Draw();
    // Still one command after a second Draw, so the backend holds the commands of the last draw
    // and not a running total.
    ASSERT_EQ(backend.commands.size(), 1u);
    EXPECT_EQ(backend.commands[0].indices.size(), 2u * 6u);
}

TEST_F(FontAtlasTest, GlyphsAreRasterisedAtTheCanvasPixelSize) {
    RectTransform* canvas = NewCanvas("Canvas");
    // The atlas key carries the font size times the canvas scale, 14 * 2.5 = 35, so the glyph has
    // to be found under 35 and not under 14.
    canvas->GetComponent<Canvas>()->SetScaleFactor(2.5f);
    RectTransform* rt = UI::CreateObject("Text", canvas);
    rt->SetSizeDelta({300, 60});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(14);
    text->SetFontStyle(FontStyle::Bold);
    text->SetText("k");
    const int32_t page = text->cachedTextGenerator().AtlasPage();
    EXPECT_NE(FontAtlas::Shared().Find(Key(U'k', 35, FontStyle::Bold), page), nullptr);
    EXPECT_EQ(FontAtlas::Shared().Find(Key(U'k', 14, FontStyle::Bold), page), nullptr);
}

TEST_F(FontAtlasTest, PlacedGlyphsAreReused) {
    FontAtlas atlas(256);
    const std::vector<GlyphKey> word = {Key(U'a'), Key(U'b'), Key(U'a')};
    const int32_t page = atlas.Place(word);
    EXPECT_EQ(atlas.RasterisedCount(), 2);
    // Copied by value, so that the later comparison is against the position from before the second
    // Place.
    const FontAtlas::Slot first = *atlas.Find(Key(U'a'), page);
    EXPECT_EQ(atlas.Place(word), page);
    EXPECT_EQ(atlas.RasterisedCount(), 2) << "nothing new";
    const FontAtlas::Slot again = *atlas.Find(Key(U'a'), page);
    EXPECT_EQ(again.x, first.x);
    EXPECT_EQ(again.y, first.y);
    // Each key differs from the stored a in one field, so two more glyphs are rasterised and the
    // count goes from 2 to 4.
    const std::vector<GlyphKey> variants = {Key(U'a', 21), Key(U'a', 20, FontStyle::Italic)};
    atlas.Place(variants);
    EXPECT_EQ(atlas.RasterisedCount(), 4) << "another size or style is another glyph";
    const FontAtlas::Slot* b = atlas.Find(Key(U'b'), page);
    ASSERT_NE(b, nullptr);
    // Either b starts to the right of a with room for the padding of both glyphs, or it starts at
    // or beyond a's far edge in y.
    EXPECT_TRUE(b->x >= first.x + first.width + 2 * FontAtlas::kPadding || b->y >= first.y + first.height)
        << "glyphs do not overlap and keep their padding";
}

TEST_F(FontAtlasTest, AFullPageLeavesItsGlyphsAndAFreshPageTakesTheNextText) {
    FontAtlas atlas(64);  // room for a handful of glyphs at 24 pixels
    const GlyphKey a = Key(U'A', 24);
    const std::vector<GlyphKey> first = {a, Key(U'B', 24)};
    ASSERT_EQ(atlas.Place(first), 0);
    const FontAtlas::Slot slotA = *atlas.Find(a, 0);
    const Rect uvA = atlas.UV(a, 0, Font::GetDefault()->Box(U'A', 24));

    // Four-letter words until one no longer fits on the first page.
    int32_t page = 0;
    char32_t next = U'C';
    // Each word repeats A and adds three new letters, C D E first and X Y Z at the latest, so at
    // most eight words are tried. When a word goes to the next page, A is placed there again
    // beside its copy on page 0, since a text draws from a single page.
    while (page == 0 && next < U'Z') {
        std::vector<GlyphKey> word = {a};
        for (int i = 0; i < 3; ++i) word.push_back(Key(next++, 24));
        page = atlas.Place(word);
        for (const auto& key : word) {
            const FontAtlas::Slot* slot = atlas.Find(key, page);
            ASSERT_NE(slot, nullptr) << "every glyph of one text on one page";
            EXPECT_GT(slot->width, 0);
            EXPECT_LE(slot->x + slot->width, 64);
            EXPECT_LE(slot->y + slot->height, 64);
        }
    }
    EXPECT_EQ(page, 1);
    EXPECT_EQ(atlas.PageCount(), 2);
    // Text laid out earlier still holds uvs into page 0, so neither the slot nor its pixels may
    // change when page 1 starts.
    const FontAtlas::Slot* kept = atlas.Find(a, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->x, slotA.x);
    EXPECT_EQ(kept->y, slotA.y);
    EXPECT_EQ(atlas.UV(a, 0, Font::GetDefault()->Box(U'A', 24)), uvA);
    EXPECT_GT(MaxAlpha(*atlas.PageTexture(0), uvA.Min(), uvA.Max()), 128);

    // More than an empty page holds: the rest draw as nothing instead of starting pages without end.
    std::vector<GlyphKey> huge = {Key(U'M', 200), Key(U'N', 24)};
    const int32_t page2 = atlas.Place(huge);
    EXPECT_EQ(atlas.Find(Key(U'M', 200), page2)->width, 0);
    EXPECT_GT(atlas.Find(Key(U'N', 24), page2)->width, 0);
    EXPECT_LE(atlas.PageCount(), 3);
    EXPECT_EQ(atlas.PageTexture(99), nullptr);
}

TEST_F(FontAtlasTest, WithoutAFaceGlyphsAreFilledBoxes) {
    // Has to come before GetDefault and NewText, so that both work with a font that has no face.
    Font::SetSearchPaths({dataDir + "/no-fonts"});
    const Font* fallback = Font::GetDefault();
    ASSERT_FALSE(fallback->HasFace());
    const GlyphBitmap box = fallback->Rasterize(U'x', 20);
    EXPECT_EQ(box.width, 10);
    EXPECT_EQ(box.height, 18);
    // ASSERT stops at the first wrong byte instead of reporting up to 10 * 18 = 180 of them.
    for (uint8_t a : box.alpha) ASSERT_EQ(a, 255);

    Text* text = NewText("ab c");
    Draw();
    ASSERT_EQ(backend.commands.size(), 1u);
    // Unlike with a face, the space gets a quad too, so four characters give 24 indices; the last
    // check shows that this quad has no ink.
    EXPECT_EQ(backend.commands[0].indices.size(), 4u * 6u) << "the space's box samples a clear texel";
    const auto& glyphs = text->cachedTextGenerator().Glyphs();
    Texture2D* page = FontAtlas::Shared().PageTexture(text->cachedTextGenerator().AtlasPage());
    EXPECT_EQ(MaxAlpha(*page, glyphs[0].uvMin, glyphs[0].uvMax), 255);
    ASSERT_EQ(glyphs[2].character, U' ');
    EXPECT_EQ(MaxAlpha(*page, glyphs[2].uvMin, glyphs[2].uvMax), 0);
}

}  // namespace
