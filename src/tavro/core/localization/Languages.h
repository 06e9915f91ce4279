#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/events/Action.h"

// The language vocabulary. The numbers are stored and the names name text columns, folders and icons.
// Which languages the project offers, which one the player picked and which one the device uses. Main thread only.
class Languages {
public:
    enum class Language : int32_t {
        None = 0,
        Arabic = 1,
        Basque = 2,
        Belarusian = 3,
        Bulgarian = 4,
        Catalan = 5,
        Chinese = 6,
        Czech = 7,
        Danish = 8,
        Dutch = 9,
        English = 10,
        Estonian = 11,
        Faroese = 12,
        Finnish = 13,
        French = 14,
        German = 15,
        Greek = 16,
        Hebrew = 17,
        Hungarian = 18,
        Icelandic = 19,
        Indonesian = 20,
        Italian = 21,
        Japanese = 22,
        Korean = 23,
        Latvian = 24,
        Lithuanian = 25,
        Norwegian = 26,
        Polish = 27,
        Portuguese = 28,
        Romanian = 29,
        Russian = 30,
        SerboCroatian = 31,
        Slovak = 32,
        Slovenian = 33,
        Spanish = 34,
        Swedish = 35,
        Thai = 36,
        Turkish = 37,
        Ukrainian = 38,
        Vietnamese = 39,
        Hindi = 50,
        Filipino = 51,
        Kazakh = 52,
        Taiwanese = 53,
    };

    static constexpr const char* settings_lang_pref = "CurrentLanguage";

    // The same subscription as LocalizationManager's OnLanguageLoaded.
    static void AddOnLangChange(Engine::Action<Language> listener);
    static void RemoveOnLangChange(const Engine::Action<Language>& listener);

    static const std::vector<Language>& available_languages();
    static bool IsAvailable(Language lang);
    // Position in the settings' localized_local_storage; -1 when absent and always for None.
    static int32_t IndexOfLocalStorage(Language lang);
    static bool IsLocalStorage(Language lang);
    // Stores lang under "CurrentLanguage" and queues a preferences save.
    static void SaveSetting(Language lang);
    static void SetLanguage(Language lang);
    // The first available language whose name equals lname exactly; nothing when none does.
    static void SetLanguageByName(std::string_view lname);
    static Language GetLanguage();
    static std::string GetLanguageName();
    // English when nothing or English is offered, else the first offered language.
    static Language GetMainLanguage();
    // The offered language after the current one, wrapping; the current one when it is not offered.
    static Language GetNextLanguage();
    static Language GetSystemLanguage();
    static Language DetectLanguage(bool checkAvailable);
    static Language GetOverrideLanguage(Language target);
    static bool IsMuslim();
    static std::string NameOf(Language lang);

private:
    static Language GetOSLanguage();

public:
    friend constexpr auto EnumEntries(Language) {
        using L = Language;
        return std::to_array<std::pair<L, std::string_view>>({
            {L::None, "None"},         {L::Arabic, "Arabic"},
            {L::Basque, "Basque"},     {L::Belarusian, "Belarusian"},
            {L::Bulgarian, "Bulgarian"}, {L::Catalan, "Catalan"},
            {L::Chinese, "Chinese"},   {L::Czech, "Czech"},
            {L::Danish, "Danish"},     {L::Dutch, "Dutch"},
            {L::English, "English"},   {L::Estonian, "Estonian"},
            {L::Faroese, "Faroese"},   {L::Finnish, "Finnish"},
            {L::French, "French"},     {L::German, "German"},
            {L::Greek, "Greek"},       {L::Hebrew, "Hebrew"},
            {L::Hungarian, "Hungarian"}, {L::Icelandic, "Icelandic"},
            {L::Indonesian, "Indonesian"}, {L::Italian, "Italian"},
            {L::Japanese, "Japanese"}, {L::Korean, "Korean"},
            {L::Latvian, "Latvian"},   {L::Lithuanian, "Lithuanian"},
            {L::Norwegian, "Norwegian"}, {L::Polish, "Polish"},
            {L::Portuguese, "Portuguese"}, {L::Romanian, "Romanian"},
            {L::Russian, "Russian"},   {L::SerboCroatian, "SerboCroatian"},
            {L::Slovak, "Slovak"},     {L::Slovenian, "Slovenian"},
            {L::Spanish, "Spanish"},   {L::Swedish, "Swedish"},
            {L::Thai, "Thai"},         {L::Turkish, "Turkish"},
            {L::Ukrainian, "Ukrainian"}, {L::Vietnamese, "Vietnamese"},
            {L::Hindi, "Hindi"},       {L::Filipino, "Filipino"},
            {L::Kazakh, "Kazakh"},     {L::Taiwanese, "Taiwanese"},
        });
    }
};
