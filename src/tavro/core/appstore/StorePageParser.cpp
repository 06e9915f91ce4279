/*
 * Pulls a few fields out of store HTML by plain text search, and the first result out of a JSON
 * lookup answer. The HTML parsers decode the bytes, then move one Cursor forward through the text,
 * so markers have to be asked for in the order the page holds them. On an app page only the icon
 * is required; the other fields keep their old value when their markers are missing. Account pages
 * are first cut down by DecodeWindow and yield a single id.
 */
#include "tavro/core/appstore/StorePageParser.h"

#include "engine/core/Utf8.h"
#include "engine/io/Files.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "tavro/core/StoreEndpoints.h"
#include "tavro/core/Utils.h"
#include "tavro/core/appstore/ApplicationInfoLoader.h"

namespace Tavro::AppStore {
namespace {

constexpr size_t kDescriptionLimit = 100;  // characters
// Less than the limit, so the shortened text with its dots still fits: 101 characters become 95
// plus "...", 98 in all.
constexpr size_t kDescriptionKept = 95;

std::string Decode(std::string_view bytes) { return Engine::EncodeUtf8(Engine::DecodeUtf8(bytes)); }

// Searches forward from where the previous search left off; a marker counts only when found above position 0.
class Cursor {
public:
    // The cursor only views the text, so the string must outlive it.
    explicit Cursor(std::string_view text) : text_(text) {}

    // Moves past the marker; false (staying put) when it is missing.
    bool Skip(std::string_view marker) {
        size_t at = text_.find(marker, pos_);
        if (at == std::string_view::npos || at == 0) return false;
        pos_ = at + marker.size();
        return true;
    }
    // The text up to the next end marker, moving onto that marker; none (staying put) when it is missing.
    std::optional<std::string> TakeUntil(std::string_view end) {
        // An end marker right at the position gives an empty string, not none. The marker itself
        // is not consumed.
        size_t at = text_.find(end, pos_);
        if (at == std::string_view::npos) return std::nullopt;
        std::string taken(text_.substr(pos_, at - pos_));
        pos_ = at;
        return taken;
    }
    std::optional<std::string> TakeUntilAnyOf(std::string_view ends) {
        size_t at = text_.find_first_of(ends, pos_);
        if (at == std::string_view::npos) return std::nullopt;
        std::string taken(text_.substr(pos_, at - pos_));
        pos_ = at;
        return taken;
    }
    size_t Position() const { return pos_; }
    void MoveTo(size_t pos) { pos_ = pos; }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Counts code points rather than bytes, so the cut never splits a multi-byte character.
std::string Shortened(const std::string& text) {
    std::u32string chars = Engine::DecodeUtf8(text);
    if (chars.size() <= kDescriptionLimit) return text;
    return Engine::EncodeUtf8(std::u32string_view(chars).substr(0, kDescriptionKept)) + "...";
}

}  // namespace

std::optional<std::string> StorePageParser::DecodeWindow(std::string_view body, size_t start, size_t tail) {
    // The first test keeps body.size() - start from wrapping below zero. A body of exactly start +
    // tail bytes passes and gives an empty string.
    if (body.size() < start || body.size() - start < tail) return std::nullopt;
    return Decode(body.substr(start, body.size() - start - tail));
}

std::shared_ptr<ApplicationInfo> StorePageParser::ParseAndroidAppPage(std::string_view body,
                                                                     std::shared_ptr<ApplicationInfo> info) {
    // A body of exactly 400,000 bytes is read whole; one of 400,001 is read from byte 350,000,
    // which leaves 50,001.
    const std::string text = Decode(body.size() > appPageLimit ? body.substr(appPageWindowStart) : body);
    if (!info) info = std::make_shared<ApplicationInfo>();
    Cursor cursor(text);

    bool iconFound = false;
    // Each image address overwrites the one before, and the loop stops at the first that contains
    // "=w240".
    while (cursor.Skip("<img src=\"")) {
        auto url = cursor.TakeUntil("\"");
        if (!url) break;
        info->artworkUrl100 = *url;
        if (url->find("=w240") != std::string::npos) {
            iconFound = true;
            break;
        }
    }
    if (!iconFound) {
        Engine::Log::Warning("Parse wrong Applciation page");
        Engine::Files::WriteAllTextAtomic(Engine::Paths::TemporaryCachePath() + "/" + std::string(diagnosticFile), text);
        return nullptr;
    }

    // The second Skip steps over one nested tag: in itemprop="name"><span>Foo< the name read is
    // Foo.
    if (cursor.Skip("itemprop=\"name\">") && cursor.Skip(">"))
        if (auto name = cursor.TakeUntil("<")) info->trackName = Utils::UnencodeHtml(*name);

    // The marker stops in mid-word, so the rest of the path stays in the id:
    // /store/apps/developer?id=Foo gives the prefix followed by "eloper?id=Foo".
    if (cursor.Skip("href=\"/store/apps/dev"))
        if (auto account = cursor.TakeUntil("\""))
            info->artistId = std::string(ApplicationInfo::androidAccountIdPrefix) + *account;

    // A srcset entry may carry a size after a space, so the address ends at a space or the closing
    // quote.
    if (cursor.Skip("data-screenshot-item-index=") && cursor.Skip("srcset=\""))
        if (auto image = cursor.TakeUntilAnyOf(" \"")) info->SetImageURL(*image);

    if (cursor.Skip("<meta itemprop=\"description\" ") && cursor.Skip("content=\""))
        if (auto description = cursor.TakeUntil("\">")) info->description = Shortened(*description);

    if (cursor.Skip(">Current Version<")) {
        size_t dot = text.find('.', cursor.Position());
        if (dot != std::string::npos && dot > 0) {
            // The whole major number: the run of digits before the first '.'.
            size_t start = dot;
            while (start > cursor.Position() && IsDigit(text[start - 1])) --start;
            // With no digit before the dot, reading starts one character ahead of it, so "v.2<"
            // gives "v.2".
            if (start == dot) start = dot - 1;
            cursor.MoveTo(start);
            if (auto version = cursor.TakeUntil("<")) info->version = *version;
        }
    }
    return info;
}

std::shared_ptr<ApplicationInfo> StorePageParser::ParseiOSLookup(std::string_view body) {
    ApplicationInfoLoader::AppiOSLookup lookup;
    try {
        lookup = Engine::JsonFields::FromJson<ApplicationInfoLoader::AppiOSLookup>(Decode(body));
    } catch (const std::exception& e) {
        Utils::LogException(e, "Parse AppiOSLookup");
        return nullptr;
    }
    // A readable answer without results also ends as null, but is logged separately from a parse
    // error.
    if (lookup.results.empty()) {
        Engine::Log::Error("AppiOSLookup is empty");
        return nullptr;
    }
    return std::make_shared<ApplicationInfo>(std::move(lookup.results.front()));
}

std::optional<std::string> StorePageParser::ParseAndroidAccountPage(std::string_view body) {
    auto text = DecodeWindow(body, androidAccountStart, androidAccountTail);
    if (!text) return std::nullopt;
    Cursor cursor(*text);
    if (!cursor.Skip("<a href=\"/store/apps/details?id=")) return std::nullopt;
    return cursor.TakeUntil("\"");
}

std::optional<std::string> StorePageParser::ParseiOSAccountPage(std::string_view body) {
    auto text = DecodeWindow(body, iosAccountStart, iosAccountTail);
    if (!text) return std::nullopt;
    Cursor cursor(*text);
    // The app link only positions the cursor; the id is the first targetId after it. Quotes are
    // matched as &quot; because the page holds this data HTML-escaped.
    if (!cursor.Skip(std::string(StoreEndpoints::iosStoreSite) + "/us/app/")) return std::nullopt;
    if (!cursor.Skip("&quot;targetId&quot;:&quot;")) return std::nullopt;
    return cursor.TakeUntil("&quot;");
}

}  // namespace Tavro::AppStore
