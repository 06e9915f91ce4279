/*
 * Checks the click sound component and the audio toggles against the audio controller, the
 * vibration switch and the saved preferences. Clicks are real taps: scripted touches pass through
 * the event system to a full-screen image. Vibration is observed through a recording vibrator
 * registered with the native bridge. A toggle that is on means that its sound is off, and the
 * toggle tests rely on this inverted sense throughout. Controller, vibration and preferences are
 * shared global state, so the loops over toggle states reset them for each case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/Touches.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/Prefs.h"
#include "engine/platform/DeviceVibrator.h"
#include "engine/platform/NativeBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UI.h"
#include "tavro/core/audio/AudioToggle.h"
#include "tavro/core/audio/ButtonClickSound.h"
#include "tavro/core/audio/NamedSoundsFixture.h"
#include "tavro/core/audio/Vibration.h"

namespace {

using Engine::RuntimePlatform;
using Tavro::Vibration;
using Tavro::Audio::AudioControllerBase;
using Tavro::Audio::AudioToggle;
using Toggles = Tavro::Audio::AudioToggle::Toggles;

class AudioComponentsTest : public TavroTests::NamedSoundsTest {
protected:
    void SetUp() override {
        NamedSoundsTest::SetUp();
        // The reset has to come before the registration below, or it would remove the vibrator
        // again.
        Engine::NativeBridge::ResetForTests();
        Vibration::ResetForTests();
        vibrator = std::make_shared<Engine::DeviceVibrator>();
        Engine::NativeBridge::Register(Vibration::native_android_class_name, vibrator);
    }
    // Undoes the setup in reverse, with the base fixture last.
    void TearDown() override {
        Vibration::ResetForTests();
        Engine::NativeBridge::ResetForTests();
        NamedSoundsTest::TearDown();
    }

    // A full-screen image on a canvas, under an event system driven by scripted touches.
    Engine::GameObject* Screen() {
        Engine::ScriptedInput::SetMousePresent(false);
        auto* events = Engine::GameObject::Create("EventSystem");
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::StandaloneInputModule>();
        Engine::RectTransform* canvas = Engine::UI::CreateObject("Canvas");
        canvas->gameObject()->AddComponent<Engine::Canvas>();
        canvas->gameObject()->AddComponent<Engine::GraphicRaycaster>();
        Engine::RectTransform* button = Engine::UI::CreateObject("Button", canvas);
        // Anchors from 0 to 1 with no extra size stretch the button over the whole canvas, so the
        // tap position does not matter.
        button->SetAnchorMin({0.0f, 0.0f});
        button->SetAnchorMax({1.0f, 1.0f});
        button->SetSizeDelta({0.0f, 0.0f});
        // The raycaster needs a graphic to hit; without the image a tap would pass through.
        button->gameObject()->AddComponent<Engine::Image>();
        return button->gameObject();
    }
    void Tap(Engine::Vector2 p) { TestSupport::TapScreen(Runner(), p); }

    // Built before it wakes, as a scene builds it.
    static AudioToggle* MakeToggle(Toggles type) {
        // The component wakes when the scope ends on return. By then ToggleType is set, and the
        // caller receives a toggle that has already read its state.
        Engine::Application::BuildScope scope;
        auto* toggle = Engine::GameObject::Create("Toggle")->AddComponent<AudioToggle>();
        toggle->ToggleType = type;
        return toggle;
    }

    // Shared with the native bridge, so the tests can read the calls made through it.
    std::shared_ptr<Engine::DeviceVibrator> vibrator;
};

TEST_F(AudioComponentsTest, AClickPlaysTheClickSoundThroughTheListenerPauseAndVibratesOnAndroid) {
    Sound("Button - Click", 0.5f);
    Engine::GameObject* button = Screen();
    button->AddComponent<Tavro::ButtonClickSound>();
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::Desktop}) {
        Engine::Platform::SetCurrent(platform);
        // Without this the call recorded in the Android pass would still be there in the desktop
        // pass, which expects none.
        vibrator->ClearRecord();
        // The listener is paused before the tap, so any sound measured afterwards must have come
        // through despite the pause.
        AudioControllerBase::Pause(true);
        // Drops samples captured earlier, so that the peak can only come from this tap.
        Engine::AudioDevice::ClearLoopbackSamples();
        Tap({100.0f, 100.0f});
        EXPECT_GT(Peak(3), 0.0f) << Engine::Platform::Name(platform);
        std::vector<Engine::DeviceVibrator::Call> expected;
        // Android expects exactly one call with the argument 20; the desktop expects an empty
        // record.
        if (platform == RuntimePlatform::Android) expected.push_back({"Vibrate", {20}});
        EXPECT_EQ(vibrator->Record(), expected) << Engine::Platform::Name(platform);
        // Lifts the pause so that the next pass starts from the same state.
        AudioControllerBase::Release(false);
    }
}

TEST_F(AudioComponentsTest, VibroTogglesShowOnlyOnAndroidAndMusicDeprecatedNever) {
    struct Case {
        Toggles type;
        RuntimePlatform platform;
        bool shown;
    };
    // The editor counts as not Android, so the vibration toggle is hidden there too. The Sounds
    // case shows that the desktop does not hide toggles in general.
    for (const Case& c : {Case{Toggles::Vibro, RuntimePlatform::Desktop, false},
                          Case{Toggles::Vibro, RuntimePlatform::Editor, false},
                          Case{Toggles::Vibro, RuntimePlatform::Android, true},
                          Case{Toggles::MusicDeprecated, RuntimePlatform::Android, false},
                          Case{Toggles::MusicDeprecated, RuntimePlatform::Desktop, false},
                          Case{Toggles::Sounds, RuntimePlatform::Desktop, true}}) {
        // The platform must be set before the toggle is built, because the toggle decides on its
        // visibility as it wakes.
        Engine::Platform::SetCurrent(c.platform);
        AudioToggle* toggle = MakeToggle(c.type);
        const std::string name =
            std::to_string(static_cast<int>(c.type)) + " on " + Engine::Platform::Name(c.platform);
        EXPECT_EQ(toggle->gameObject()->ActiveSelf(), c.shown) << name;
        EXPECT_EQ(toggle->active, c.shown) << name;
        // Destroyed at once, so that no toggle from one case is alive in the next.
        Engine::Object::DestroyImmediate(toggle->gameObject());
    }
}

TEST_F(AudioComponentsTest, AnEnabledToggleShowsWhatIsOffWithoutWritingThePreferences) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    struct Case {
        const char* name;
        Toggles type;
        bool on;
    };
    const Case offCases[] = {{"master 0", Toggles::Sounds, true}, {"vibration off", Toggles::Vibro, true},
                             {"FX muted", Toggles::FX, true},     {"music muted", Toggles::Music, true},
                             {"voice muted", Toggles::Voice, true}};
    for (const Case& c : offCases) {
        // Everything is heard again; only the case's switch is off.
        AudioControllerBase::ResetForTests();
        // The previous case left one switch off; that must be undone, or two toggles would show as
        // on.
        Vibration::ResetForTests();
        Engine::Prefs::DeleteAll();
        switch (c.type) {
            // The second argument, false, keeps these calls from saving. Any preference key found
            // later would therefore have been written by a toggle.
            case Toggles::Sounds: AudioControllerBase::SetVolume(0.0f, false); break;
            case Toggles::Vibro: Vibration::SetEnabled(false, false); break;
            case Toggles::FX: AudioControllerBase::GetGroup(0).Mute(true, false); break;
            // Group numbers do not follow the order of the toggle types: FX is 0, voice 1 and
            // music 2.
            case Toggles::Music: AudioControllerBase::GetGroup(2).Mute(true, false); break;
            case Toggles::Voice: AudioControllerBase::GetGroup(1).Mute(true, false); break;
            case Toggles::MusicDeprecated: break;
        }
        std::vector<bool> shown;
        // The order matters: each type's place in this list must be its enum value minus 1, as the
        // expected vector below is indexed that way.
        for (Toggles type : {Toggles::Sounds, Toggles::Vibro, Toggles::FX, Toggles::Music, Toggles::Voice}) {
            AudioToggle* toggle = MakeToggle(type);
            shown.push_back(toggle->toggle->isOn());
            Engine::Object::DestroyImmediate(toggle->gameObject());
        }
        // Exactly one of the five toggles may be on, the one for the case's switch.
        std::vector<bool> expected(5, false);
        expected[static_cast<size_t>(c.type) - 1] = true;
        EXPECT_EQ(shown, expected) << c.name;
        // Setting a toggle to its initial state must not act like a user's change: the volume is
        // still 0 in the master case and 1 in the others.
        EXPECT_FLOAT_EQ(AudioControllerBase::GetVolume(), c.type == Toggles::Sounds ? 0.0f : 1.0f) << c.name;
        EXPECT_EQ(Vibration::IsEnabled(), c.type != Toggles::Vibro) << c.name;
        for (const char* key : {"TavroMainVolume", "vibroEnabled", "tavrogroupmutedFX", "tavrogroupmutedMUSIC",
                                "tavrogroupmutedVOICE"})
            EXPECT_FALSE(Engine::Prefs::HasKey(key)) << c.name << ": " << key;
    }
}

TEST_F(AudioComponentsTest, TurningAToggleOnSwitchesItsSoundOffAndSavesOnlyTheMasterAndVibration) {
    Engine::Platform::SetCurrent(RuntimePlatform::Android);
    struct Case {
        Toggles type;
        const char* savedKey;  // written by the switch, or null
    };
    for (const Case& c : {Case{Toggles::Sounds, "TavroMainVolume"}, Case{Toggles::Vibro, "vibroEnabled"},
                          Case{Toggles::FX, nullptr}, Case{Toggles::Music, nullptr}, Case{Toggles::Voice, nullptr}}) {
        const int type = static_cast<int>(c.type);
        AudioControllerBase::ResetForTests();
        Vibration::ResetForTests();
        Engine::Prefs::DeleteAll();
        AudioToggle* toggle = MakeToggle(c.type);
        // Reads the live state on each call, so the same check serves before the switch, after it
        // and after the simulated relaunch.
        auto isOff = [&] {
            switch (c.type) {
                case Toggles::Sounds: return AudioControllerBase::IsMuted();
                case Toggles::Vibro: return !Vibration::IsEnabled();
                case Toggles::FX: return AudioControllerBase::GetGroup(0).IsMuted();
                case Toggles::Music: return AudioControllerBase::GetGroup(2).IsMuted();
                case Toggles::Voice: return AudioControllerBase::GetGroup(1).IsMuted();
                case Toggles::MusicDeprecated: break;
            }
            // Reached only for MusicDeprecated, which is not among the cases.
            return false;
        };
        // Everything must be heard at first, or the check after the switch would prove nothing.
        ASSERT_FALSE(isOff()) << type;
        toggle->SetToggle(true);
        EXPECT_TRUE(isOff()) << type;
        for (const char* key : {"TavroMainVolume", "vibroEnabled", "tavrogroupmutedFX", "tavrogroupmutedMUSIC",
                                "tavrogroupmutedVOICE"}) {
            // The null test comes first because a std::string must not be compared with a null
            // pointer. For the three groups it makes every key expected to be absent.
            const bool saved = c.savedKey && std::string(key) == c.savedKey;
            EXPECT_EQ(Engine::Prefs::HasKey(key), saved) << type << ": " << key;
        }
        if (c.type == Toggles::Sounds) {
            // The default of -1 tells a saved 0 apart from a key that is missing.
            EXPECT_EQ(Engine::Prefs::GetFloat(c.savedKey, -1.0f), 0.0f);
        }
        if (c.type == Toggles::Vibro) {
            EXPECT_EQ(Engine::Prefs::GetInt(c.savedKey, -1), 0);
        }
        toggle->SetToggle(false);
        EXPECT_FALSE(isOff()) << type;
        // Switched off once more, because the step above turned the sound back on and the relaunch
        // needs something to remember.
        toggle->SetToggle(true);
        // The next launch: only the saved switches stay off.
        AudioControllerBase::ResetForTests();
        // The preferences are kept here, unlike at the top of the loop, so whatever is still off
        // was read back from them. Master volume and vibration stay off; the FX, music and voice
        // groups return unmuted.
        Vibration::ResetForTests();
        EXPECT_EQ(isOff(), c.savedKey != nullptr) << type;
        Engine::Object::DestroyImmediate(toggle->gameObject());
    }
}

}  // namespace
