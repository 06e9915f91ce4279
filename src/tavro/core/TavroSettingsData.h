/*
 * Declares the project-wide settings with their default values and lists them for a visitor. The
 * initializers serve as the fallback when no asset can be loaded, and Fields presents the same
 * members by name to whatever visitor is passed in. PathInfo reads several of these values back
 * through TavroSettings when it builds paths, so changing a storage or version default changes the
 * resulting addresses.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ScriptableObject.h"
#include "tavro/core/PathInfo.h"
#include "tavro/core/audio/AudioGroupSettings.h"
#include "tavro/core/localization/Languages.h"
#include "tavro/core/localization/TextFormat.h"
#include "tavro/core/scenemanagement/TransitionMethod.h"

namespace Tavro {

// The project settings asset. A field the stored asset lacks keeps the value given here.
class TavroSettingsData : public Engine::ScriptableObject {
public:
    // custom_global_assets_version meaning "no version folder".
    static constexpr uint32_t kNoVersion = 4294967295u;

    std::string android_policy_url = "https://policy.tavro.example/privacy_policy_app.html";
    std::string ios_policy_url = "https://policy.tavro.example/ios/privacy_policy_app.html";
    std::string android_terms_url = "https://policy.tavro.example/terms_of_use_app.html";
    std::string ios_terms_url = "https://policy.tavro.example/ios/terms_of_use_app.html";
    std::string click_btn_sound = "Button - Click";
    bool audio_controller_debug = false;
    Languages::Language audio_standard_lang = Languages::Language::Russian;
    std::vector<Audio::AudioGroupSettings> audio_groups{
        Audio::AudioGroupSettings(false, false, 0.8f),
        Audio::AudioGroupSettings(false, false, 1.0f),
        Audio::AudioGroupSettings(true, true, 0.3f),
    };
    bool scene_loader_debug = false;
    float transition_duration = 0.5f;
    std::string first_scene_name = "MainMenu";
    std::string video_player_scene_name = "VideoPlayer";
    std::string splash_video_path;
    // Obsolete in favour of explicit durations.
    SceneManagement::TransitionMethod transition_method = SceneManagement::TransitionMethod::Tween;
    std::vector<Languages::Language> available_languages{Languages::Language::English, Languages::Language::Russian};
    // PathInfo drops the remote root for the languages listed here and builds their paths from the
    // local root. The list starts empty, so by default no language is treated this way.
    std::vector<Languages::Language> localized_local_storage;
    TextFormat locale_text_format = TextFormat::none;
    // The second argument is a string, not a bool, so this selects the (prefix, postfix)
    // constructor. The language segment is joined straight to the prefix: PathResource for a
    // language named English gives "LanguageText/Textenglish".
    PathInfo localized_text_path{"LanguageText/Text", ""};
    // Not sufficient by itself: TavroSettings::AllowedAssetBundles() also requires running outside
    // the editor.
    bool asset_bundle_storage_enabled = false;
    // Stands in for the prefix "main" in PathInfo. It is joined without a separator, so a
    // non-empty value needs its own trailing "/". While it is empty, PathInfo::Path uses the local
    // form for such content.
    std::string global_bundle_storage_path;
    // The default is the largest uint32_t, which therefore cannot serve as a real version, and it
    // makes PathInfo::Path leave out the version segment. Zero is special too: it selects the
    // application's own number.
    uint32_t custom_global_assets_version = kNoVersion;
    int32_t asset_bundle_request_timeout = 30;
    // Deprecated! Use BundlesManager.GetBundle() instead.
    std::vector<PathInfo> asssetbundle_pathes;
    bool interstitial_ad_startup_delay = true;
    bool experimental_logic = false;
    bool portrait_orientation_only = false;
    // Copied into AwakeStatic::enabled when the settings are installed, so changing it afterwards
    // has no effect there.
    bool static_awake_initialization = true;
    bool locking_capture_aspects = false;

    // 1 without a version; the application's numeric version for 0; else the custom version.
    uint32_t global_assets_version() const;
    // Empty without a version; else the decimal form of global_assets_version().
    std::string global_assets_version_folder() const;

    // The visitor receives each member by non-const reference, so one listing can serve both
    // reading and writing. A new setting must be added here as well, or visitors will not see it.
    template <class V>
    void Fields(V& v) {
        v("android_policy_url", android_policy_url);
        v("ios_policy_url", ios_policy_url);
        v("android_terms_url", android_terms_url);
        v("ios_terms_url", ios_terms_url);
        v("click_btn_sound", click_btn_sound);
        v("audio_controller_debug", audio_controller_debug);
        v("audio_standard_lang", audio_standard_lang);
        v("audio_groups", audio_groups);
        v("scene_loader_debug", scene_loader_debug);
        v("transition_duration", transition_duration);
        v("first_scene_name", first_scene_name);
        v("video_player_scene_name", video_player_scene_name);
        v("splash_video_path", splash_video_path);
        v("transition_method", transition_method);
        v("available_languages", available_languages);
        v("localized_local_storage", localized_local_storage);
        v("locale_text_format", locale_text_format);
        v("localized_text_path", localized_text_path);
        v("asset_bundle_storage_enabled", asset_bundle_storage_enabled);
        v("global_bundle_storage_path", global_bundle_storage_path);
        v("custom_global_assets_version", custom_global_assets_version);
        v("asset_bundle_request_timeout", asset_bundle_request_timeout);
        // The key repeats the member's spelling exactly; data stored under this name is matched by
        // that text, so the two spellings of the key must stay the same.
        v("asssetbundle_pathes", asssetbundle_pathes);
        v("interstitial_ad_startup_delay", interstitial_ad_startup_delay);
        v("experimental_logic", experimental_logic);
        v("portrait_orientation_only", portrait_orientation_only);
        v("static_awake_initialization", static_awake_initialization);
        v("locking_capture_aspects", locking_capture_aspects);
    }
};

}  // namespace Tavro
