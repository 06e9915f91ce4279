/*
 * Finds font files, reads them with stb_truetype and answers questions about metrics and glyph
 * images in pixels. Find looks a name up in a shared registry, loads the face when the name is
 * new, and can hand out a font without a face instead. The measuring methods take the face for a
 * style from FaceFor, which loads bold and italic files on first use. Without a face they compute
 * from fixed fractions of the size, so text can still be laid out.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "engine/io/Files.h"
#include "engine/io/Log.h"

namespace Engine {

namespace {

constexpr const char* kFaceFile = "LiberationSans-Regular.ttf";
constexpr const char* kStyleSuffixes[3] = {"Bold", "Italic", "BoldItalic"};  // FontStyle 1 .. 3

struct Registry {
    std::vector<std::string> folders = Font::DefaultSearchPaths();
    std::vector<std::unique_ptr<Font>> owned;  // every font ever made: pointers handed out stay valid
    std::map<std::string, Font*> byName;       // for the current folders; null: file missing
    Font* fallback = nullptr;
    bool missingLogged = false;  // one error per set of folders, whichever names ask
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// The first folder that has the file wins. The error_code overload makes an inaccessible folder
// count as a miss instead of throwing.
std::string FindFile(const std::vector<std::string>& folders, const std::string& file) {
    for (const auto& folder : folders) {
        std::error_code ec;
        auto path = std::filesystem::path(folder) / file;
        if (std::filesystem::is_regular_file(path, ec)) return path.string();
    }
    return {};
}

bool IsBuiltIn(const std::string& name) { return name == Font::kArialName || name == Font::kDefaultName; }

}  // namespace

// stb_truetype keeps a pointer into the font data, so bytes must stay unchanged for as long as
// info is used.
struct Font::Face {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;  // negative, as in the font
    int lineGap = 0;

    static std::unique_ptr<Face> Read(const std::string& path) {
        if (path.empty()) return nullptr;
        auto bytes = Files::ReadAllBytes(path);
        if (!bytes) return nullptr;
        auto face = std::make_unique<Face>();
        // Copied into the face before stbtt_InitFont, so that info points at memory the face
        // itself owns.
        face->bytes.assign(bytes->begin(), bytes->end());
        if (face->bytes.size() < 12) return nullptr;  // shorter than a font header
        // Gives where the first font starts, which also covers collection files; a negative result
        // means the data is not a font.
        int offset = stbtt_GetFontOffsetForIndex(face->bytes.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->bytes.data(), offset)) return nullptr;
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        return face;
    }

    // Treats size as the height of the em square in pixels. In a font with 2048 units per em, size
    // 16 gives 1/128, so an advance of 1024 units becomes 8 pixels.
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font::Font(std::string name, std::string path, std::unique_ptr<Face> regular)
    : path_(std::move(path)), regular_(std::move(regular)) {
    SetName(std::move(name));
}

// Defined here because destroying the faces needs the complete Face type.
Font::~Font() = default;

std::vector<std::string> Font::DefaultSearchPaths() {
    return {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"};
}

void Font::SetSearchPaths(std::vector<std::string> folders) {
    auto& reg = GetRegistry();
    reg.folders = std::move(folders);
    // Forgets lookups but leaves owned alone, so fonts already handed out keep working with their
    // old face while new lookups search the new folders.
    reg.byName.clear();
    reg.fallback = nullptr;
    reg.missingLogged = false;
}

// The name is only a key: each one gets its own Font, but all of them read kFaceFile.
Font* Font::Find(const std::string& name, bool fallback) {
    auto& reg = GetRegistry();
    if (auto it = reg.byName.find(name); it != reg.byName.end()) {
        // A null entry records an earlier failure, so the disk is not searched again until the
        // folders change. With fallback allowed, control goes on to the shared font below.
        if (it->second || !fallback) return it->second;
    } else {
        std::string path = FindFile(reg.folders, kFaceFile);
        auto face = Face::Read(path);
        Font* font = nullptr;
        if (face) {
            reg.owned.push_back(std::unique_ptr<Font>(new Font(name, path, std::move(face))));
            font = reg.owned.back().get();
        } else if (!reg.missingLogged) {
            reg.missingLogged = true;
            std::string what = path.empty() ? "'" + std::string(kFaceFile) + "' is in none of the font folders"
                                            : "'" + path + "' cannot be read";
            Log::Error("Font: " + what + " for '" + name + "'; texts measure with a fallback metric");
        }
        reg.byName[name] = font;
        if (font || !fallback) return font;
    }
    // One font without a face serves all names that fail, and it carries the name that first
    // needed it.
    if (!reg.fallback) {
        reg.owned.push_back(std::unique_ptr<Font>(new Font(name, {}, nullptr)));
        reg.fallback = reg.owned.back().get();
    }
    return reg.fallback;
}

// Returns null for a name that is not built in and also when the file cannot be loaded, unlike
// GetDefault, which then gives the fallback font.
Font* Font::Load(const std::string& name) {
    if (!IsBuiltIn(name)) return nullptr;
    return Find(name, false);
}

Font* Font::GetDefault() { return Find(kDefaultName, true); }

bool Font::HasFace() const { return regular_ != nullptr; }

const Font::Face* Font::FaceFor(FontStyle style) const {
    // Styles 1 to 3 map to indexes 0 to 2; anything else uses the regular face.
    int index = static_cast<int>(style) - 1;
    if (!regular_ || index < 0 || index > 2) return regular_.get();
    if (!styledTried_[index]) {
        // Set before the attempt, so a missing style file is tried only once and the regular face
        // is used from then on.
        styledTried_[index] = true;
        std::string path = path_;
        if (auto pos = path.rfind("-Regular."); pos != std::string::npos) {
            // Replaces the 7 letters of "Regular" after the hyphen: "LiberationSans-Regular.ttf"
            // becomes "LiberationSans-Bold.ttf" for index 0.
            path.replace(pos + 1, 7, kStyleSuffixes[index]);
            styled_[index] = Face::Read(path);
        }
    }
    return styled_[index] ? styled_[index].get() : regular_.get();
}

float Font::Ascent(float size) const {
    if (!regular_) return kFallbackAscent * size;
    return static_cast<float>(regular_->ascent) * regular_->Scale(size);
}

float Font::Descent(float size) const {
    if (!regular_) return kFallbackDescent * size;
    // The font stores the descent as a negative number; callers get a positive distance below the
    // baseline.
    return static_cast<float>(-regular_->descent) * regular_->Scale(size);
}

float Font::LineHeight(float size) const {
    if (!regular_) return (kFallbackAscent + kFallbackDescent) * size;
    // Subtracting the negative descent adds it: 1800, -400 and a gap of 100 make 2300 units before
    // scaling.
    return static_cast<float>(regular_->ascent - regular_->descent + regular_->lineGap) * regular_->Scale(size);
}

float Font::Advance(char32_t c, float size, FontStyle style) const {
    const Face* face = FaceFor(style);
    if (!face) return std::round(kFallbackAdvance * size);
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(c), &advance, &bearing);
    // Rounded to whole pixels, as is the kerning, so pen positions built from them stay on the
    // pixel grid.
    return std::round(static_cast<float>(advance) * face->Scale(size));
}

float Font::Kerning(char32_t left, char32_t right, float size, FontStyle style) const {
    const Face* face = FaceFor(style);
    if (!face) return 0.0f;
    int kern = stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right));
    return std::round(static_cast<float>(kern) * face->Scale(size));
}

GlyphBox Font::Box(char32_t c, float size, FontStyle style) const {
    const Face* face = FaceFor(style);
    if (!face) return {0.0f, 0.0f, std::round(kFallbackAdvance * size), kFallbackAscent * size};
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // A glyph without an outline, such as a space, gives an empty box.
    if (!stbtt_GetCodepointBox(&face->info, static_cast<int>(c), &x0, &y0, &x1, &y1)) return {};
    float scale = face->Scale(size);
    return {static_cast<float>(x0) * scale, static_cast<float>(y0) * scale, static_cast<float>(x1) * scale,
            static_cast<float>(y1) * scale};
}

bool Font::HasCharacter(char32_t c) const {
    if (!regular_) return false;
    // Glyph index 0 is the font's missing-glyph entry.
    return stbtt_FindGlyphIndex(&regular_->info, static_cast<int>(c)) != 0;
}

GlyphBitmap Font::Rasterize(char32_t c, float size, FontStyle style) const {
    GlyphBitmap bitmap;
    const Face* face = FaceFor(style);
    if (!face) {
        // Blank characters must stay invisible; without this test they would be drawn as solid
        // boxes like other characters.
        if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0) return bitmap;
        const GlyphBox box = Box(c, size, style);
        bitmap.width = static_cast<int32_t>(std::ceil(box.x1));
        bitmap.height = static_cast<int32_t>(std::ceil(box.y1));
        if (bitmap.width <= 0 || bitmap.height <= 0) return GlyphBitmap{};
        // Full coverage in each pixel, so a character without a face shows as a filled rectangle.
        bitmap.alpha.assign(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height), 255);
        return bitmap;
    }
    const float scale = face->Scale(size);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // y down
    stbtt_GetCodepointBitmapBox(&face->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    if (x1 <= x0 || y1 <= y0) return bitmap;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    bitmap.left = x0;
    // In stb's box y grows downwards, so y1 is the lower edge. A glyph reaching 3 pixels below the
    // baseline has y1 = 3 and gets bottom = -3.
    bitmap.bottom = -y1;
    std::vector<uint8_t> topDown(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    stbtt_MakeCodepointBitmap(&face->info, topDown.data(), bitmap.width, bitmap.height, bitmap.width, scale, scale,
                              static_cast<int>(c));
    bitmap.alpha.resize(topDown.size());
    const auto row = static_cast<size_t>(bitmap.width);
    // Reverses the rows, because stb writes the top row first and the result starts at the bottom:
    // with height 10, row 0 is copied from row 9.
    for (int32_t y = 0; y < bitmap.height; ++y)
        std::copy_n(topDown.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(bitmap.height - 1 - y)),
                    row, bitmap.alpha.begin() + static_cast<std::ptrdiff_t>(row * static_cast<size_t>(y)));
    return bitmap;
}

}  // namespace Engine
