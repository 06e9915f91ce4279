#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Utf8.h"
#include "engine/core/Assert.h"
#include "engine/ui/FontAtlas.h"

namespace Engine {

namespace {

// One character after the tags are taken out.
struct Item {
    char32_t c = 0;
    int32_t byte = 0;
    int32_t size = -1;  // -1: the layout's size
    bool bold = false;
    bool italic = false;
    Engine::Color color;
    bool hasColor = false;
};

bool ParseHexColor(std::string_view hex, Engine::Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t k = 0; k < hex.size() / 2; ++k) {
        unsigned value = 0;
        auto part = hex.substr(k * 2, 2);
        auto [end, ec] = std::from_chars(part.data(), part.data() + 2, value, 16);
        if (ec != std::errc() || end != part.data() + 2) return false;
        channels[k] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseColor(std::string_view value, Engine::Color& out) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1), out);
    struct Named {
        std::string_view name;
        std::string_view hex;
    };
    static constexpr Named kNames[] = {
        {"aqua", "00ffff"},  {"black", "000000"},   {"blue", "0000ff"},      {"brown", "a52a2a"},
        {"cyan", "00ffff"},  {"darkblue", "0000a0"}, {"fuchsia", "ff00ff"},  {"green", "008000"},
        {"grey", "808080"},  {"lightblue", "add8e6"}, {"lime", "00ff00"},    {"magenta", "ff00ff"},
        {"maroon", "800000"}, {"navy", "000080"},   {"olive", "808000"},     {"orange", "ffa500"},
        {"purple", "800080"}, {"red", "ff0000"},    {"silver", "c0c0c0"},    {"teal", "008080"},
        {"white", "ffffff"}, {"yellow", "ffff00"},
    };
    for (const auto& named : kNames) {
        if (named.name == value) return ParseHexColor(named.hex, out);
    }
    return false;
}

enum class Tag { Bold, Italic, Size, Color };

struct OpenTag {
    Tag tag;
    int32_t size = -1;
    Engine::Color color;
    bool hasColor = false;
};

// The state the characters after the tags take.
struct Style {
    int bold = 0;
    int italic = 0;
    int32_t size = -1;
    Engine::Color color;
    bool hasColor = false;
};

// Applies the tag text[i] opens, if it is a well-formed tag that fits the open ones, and returns its length;
// 0 leaves the '<' as a character.
size_t TryTag(std::string_view text, size_t i, Style& style, std::vector<OpenTag>& open) {
    size_t close = text.find('>', i);
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(i + 1, close - i - 1);
    size_t length = close - i + 1;
    if (!body.empty() && body.front() == '/') {
        std::string_view name = body.substr(1);
        Tag tag;
        if (name == "b") tag = Tag::Bold;
        else if (name == "i") tag = Tag::Italic;
        else if (name == "size") tag = Tag::Size;
        else if (name == "color") tag = Tag::Color;
        else return 0;
        if (open.empty() || open.back().tag != tag) return 0;
        const OpenTag& top = open.back();
        if (tag == Tag::Bold) --style.bold;
        if (tag == Tag::Italic) --style.italic;
        if (tag == Tag::Size) style.size = top.size;
        if (tag == Tag::Color) {
            style.color = top.color;
            style.hasColor = top.hasColor;
        }
        open.pop_back();
        return length;
    }
    if (body == "b" || body == "i") {
        open.push_back({body == "b" ? Tag::Bold : Tag::Italic});
        ++(body == "b" ? style.bold : style.italic);
        return length;
    }
    if (body.starts_with("size=")) {
        std::string_view digits = body.substr(5);
        int32_t size = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || size < 0) return 0;
        open.push_back({Tag::Size, style.size});
        style.size = size;
        return length;
    }
    if (body.starts_with("color=")) {
        Engine::Color color;
        if (!ParseColor(body.substr(6), color)) return 0;
        open.push_back({Tag::Color, -1, style.color, style.hasColor});
        style.color = color;
        style.hasColor = true;
        return length;
    }
    return 0;
}

std::vector<Item> Parse(std::string_view text, bool richText) {
    std::vector<Item> items;
    items.reserve(text.size());
    Style style;
    std::vector<OpenTag> open;
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            if (size_t length = TryTag(text, i, style, open)) {
                i += length;
                continue;
            }
        }
        Item item;
        item.byte = static_cast<int32_t>(i);
        item.c = DecodeUtf8At(text, i);
        item.size = style.size;
        item.bold = style.bold > 0;
        item.italic = style.italic > 0;
        item.color = style.color;
        item.hasColor = style.hasColor;
        if (item.c != '\r') items.push_back(item);
    }
    return items;
}

FontStyle StyleOf(const Item& item, FontStyle base) {
    bool bold = item.bold || base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    bool italic = item.italic || base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    if (bold && italic) return FontStyle::BoldAndItalic;
    if (bold) return FontStyle::Bold;
    return italic ? FontStyle::Italic : FontStyle::Normal;
}

bool IsSpace(char32_t c) { return c == ' ' || c == '\t'; }

struct Line {
    size_t begin = 0;  // item range, without the line break
    size_t end = 0;
    float width = 0.0f;  // pixels, trailing spaces left out
    float height = 0.0f;
    float ascent = 0.0f;
};

struct Layout {
    std::vector<Line> lines;
    std::vector<float> advances;  // per item: its advance plus the kerning with the item before it on its line
    bool brokeWord = false;       // a word alone was wider than the box and was split
    bool tooWide = false;         // a line is wider than the box
    bool truncated = false;       // lines were left out at the bottom
    float width = 0.0f;           // widest kept line
    float height = 0.0f;          // kept lines
};

class Layouter {
public:
    Layouter(const std::vector<Item>& items, const TextGenerationSettings& settings, const Font& font,
             int32_t fontSize)
        : items_(items), settings_(settings), font_(font), fontSize_(fontSize) {
        scale_ = settings.scaleFactor > 0.0f && std::isfinite(settings.scaleFactor) ? settings.scaleFactor : 1.0f;
    }

    float Scale() const { return scale_; }
    float PixelSize(const Item& item) const {
        return std::round(static_cast<float>(item.size >= 0 ? item.size : fontSize_) * scale_);
    }
    float BasePixelSize() const { return std::round(static_cast<float>(fontSize_) * scale_); }
    FontStyle StyleAt(size_t i) const { return StyleOf(items_[i], settings_.fontStyle); }

    Layout Run() const {
        Layout out;
        out.advances.assign(items_.size(), 0.0f);
        float boxWidth = settings_.rect.width * scale_;
        float limit = settings_.horizontalOverflow == HorizontalWrapMode::Wrap ? boxWidth
                                                                               : std::numeric_limits<float>::infinity();
        size_t paragraph = 0;
        while (!items_.empty() && paragraph <= items_.size()) {
            size_t stop = paragraph;
            while (stop < items_.size() && items_[stop].c != '\n') ++stop;
            Wrap(paragraph, stop, limit, out);
            paragraph = stop + 1;
        }
        float boxHeight = settings_.rect.height * scale_;
        float height = 0.0f;
        size_t kept = 0;
        for (auto& line : out.lines) {
            Measure(line, out);
            if (settings_.verticalOverflow == VerticalWrapMode::Truncate && height + line.height > boxHeight + 1e-3f) {
                out.truncated = true;
                break;
            }
            if (line.width > boxWidth + 1e-3f) out.tooWide = true;
            height += line.height;
            out.width = std::max(out.width, line.width);
            ++kept;
        }
        out.lines.resize(kept);
        out.height = height;
        return out;
    }

private:
    float AdvanceAfter(size_t prev, size_t i, bool hasPrev) const {
        const Item& item = items_[i];
        float px = PixelSize(item);
        FontStyle style = StyleAt(i);
        float advance = font_.Advance(item.c, px, style);
        if (hasPrev && PixelSize(items_[prev]) == px && StyleAt(prev) == style) {
            advance += font_.Kerning(items_[prev].c, item.c, px, style);
        }
        return advance;
    }

    // Breaks items [begin, end) into lines no wider than limit: at the last space, or inside a word when the
    // word alone is wider.
    void Wrap(size_t begin, size_t end, float limit, Layout& out) const {
        size_t lineBegin = begin;
        float width = 0.0f;
        size_t breakAfter = end;  // the last space on the line, end when none
        for (size_t i = begin; i < end; ++i) {
            float advance = AdvanceAfter(i - 1, i, i > lineBegin);
            if (IsSpace(items_[i].c)) {
                breakAfter = i;
            } else {
                // At most twice: at the last space, then inside the word left over when it alone is too wide.
                while (width + advance > limit && i > lineBegin) {
                    if (breakAfter != end) {
                        out.lines.push_back({lineBegin, breakAfter + 1});
                        lineBegin = breakAfter + 1;
                    } else {
                        out.lines.push_back({lineBegin, i});
                        lineBegin = i;
                        out.brokeWord = true;
                    }
                    breakAfter = end;
                    width = 0.0f;
                    for (size_t k = lineBegin; k < i; ++k) width += AdvanceAfter(k - 1, k, k > lineBegin);
                    advance = AdvanceAfter(i - 1, i, i > lineBegin);
                }
            }
            width += advance;
        }
        out.lines.push_back({lineBegin, end});
    }

    void Measure(Line& line, Layout& out) const {
        float maxPx = line.begin == line.end ? BasePixelSize() : 0.0f;
        size_t lastInk = line.begin;
        for (size_t i = line.begin; i < line.end; ++i) {
            out.advances[i] = AdvanceAfter(i - 1, i, i > line.begin);
            maxPx = std::max(maxPx, PixelSize(items_[i]));
            if (!IsSpace(items_[i].c)) lastInk = i + 1;
        }
        line.width = 0.0f;
        for (size_t i = line.begin; i < lastInk; ++i) line.width += out.advances[i];
        line.height = std::round(font_.LineHeight(maxPx)) * settings_.lineSpacing;
        line.ascent = std::round(font_.Ascent(maxPx));
    }

    const std::vector<Item>& items_;
    const TextGenerationSettings& settings_;
    const Font& font_;
    int32_t fontSize_;
    float scale_ = 1.0f;
};

bool Fits(const Layout& layout) { return !layout.truncated && !layout.tooWide && !layout.brokeWord; }

const Font& FontOf(const TextGenerationSettings& settings) {
    const Font* font = settings.font ? settings.font : Font::GetDefault();
    ENGINE_ASSERT(font != nullptr, "Font::GetDefault never returns null");
    return *font;
}

}  // namespace

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
    if (populated_ && text == text_ && settings == settings_) return;
    populated_ = true;
    text_ = std::string(text);
    settings_ = settings;
    lines_.clear();
    glyphs_.clear();

    const Font& font = FontOf(settings);
    std::vector<Item> items = Parse(text, settings.richText);
    int32_t size = std::max(settings.fontSize, 0);
    if (settings.resizeTextForBestFit) {
        int32_t lo = std::max(std::min(settings.resizeTextMinSize, settings.resizeTextMaxSize), 0);
        int32_t hi = std::max(settings.resizeTextMaxSize, lo);
        while (lo < hi) {
            int32_t mid = lo + (hi - lo + 1) / 2;
            if (Fits(Layouter(items, settings, font, mid).Run())) lo = mid;
            else hi = mid - 1;
        }
        size = lo;
    }
    fontSizeUsed_ = size;

    Layouter layouter(items, settings, font, size);
    Layout layout = layouter.Run();
    float scale = layouter.Scale();
    const Rect& box = settings.rect;
    const Vector2 shares = AnchorShares(settings.textAnchor);
    float top = box.YMax() - (box.height * scale - layout.height) * shares.y / scale;
    float left = std::numeric_limits<float>::infinity();

    std::vector<GlyphKey> keys;
    std::vector<GlyphBox> boxes;  // per glyph, in pixels relative to the pen
    float y = top;
    for (const Line& line : layout.lines) {
        int32_t start = line.begin < items.size() ? items[line.begin].byte : static_cast<int32_t>(text.size());
        lines_.push_back({start, line.height / scale, y});
        float x = box.x + (box.width * scale - line.width) * shares.x / scale;
        left = std::min(left, x);
        float baseline = y - line.ascent / scale;
        float pen = 0.0f;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            pen += layout.advances[i];
            float px = layouter.PixelSize(item);
            float penX = x + (pen - font.Advance(item.c, px, layouter.StyleAt(i))) / scale;
            GlyphBox glyph = font.Box(item.c, px, layouter.StyleAt(i));
            keys.push_back({&font, static_cast<int32_t>(px), layouter.StyleAt(i), item.c});
            boxes.push_back(glyph);
            UIGlyphQuad quad;
            quad.charIdx = item.byte;
            quad.character = item.c;
            quad.min = {penX + glyph.x0 / scale, baseline + glyph.y0 / scale};
            quad.max = {penX + glyph.x1 / scale, baseline + glyph.y1 / scale};
            quad.color = item.hasColor ? item.color : settings.color;
            quad.advance = layout.advances[i] / scale;
            glyphs_.push_back(quad);
        }
        y -= line.height / scale;
    }
    if (layout.lines.empty()) left = box.x;
    atlasPage_ = FontAtlas::Shared().Place(keys);
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        const Rect uv = FontAtlas::Shared().UV(keys[i], atlasPage_, boxes[i]);
        glyphs_[i].uvMin = uv.Min();
        glyphs_[i].uvMax = uv.Max();
    }
    extents_ = {left, top - layout.height / scale, layout.width / scale, layout.height / scale};
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    std::vector<Item> items = Parse(text, s.richText);
    Layouter layouter(items, s, FontOf(s), std::max(s.fontSize, 0));
    return layouter.Run().width / layouter.Scale();
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.resizeTextForBestFit = false;
    std::vector<Item> items = Parse(text, s.richText);
    Layouter layouter(items, s, FontOf(s), std::max(s.fontSize, 0));
    return layouter.Run().height / layouter.Scale();
}

}  // namespace Engine
