/*
 * Checks the way of a vibration call through the platform test, the enabled switch and the native
 * plugin, down to the calls a DeviceVibrator records. Vibration, the native bridge and the
 * preferences keep state between calls, so the fixture resets the first two around each test, and
 * ResetForTests also stands in for a restart of the program. The plugin has to be registered
 * before the first vibration, because a failed lookup is remembered for the rest of the run.
 */
#include "tavro/core/audio/Vibration.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/Prefs.h"
#include "engine/platform/DeviceVibrator.h"
#include "engine/platform/ScriptedNativePlugin.h"
#include "tavro/core/services/ServicesFixture.h"

namespace {

using Engine::DeviceVibrator;
using Engine::LogLevel;
using Engine::RuntimePlatform;
using Tavro::Vibration;

// In the table below this text is expected when a registered plugin fails, not when the plugin is
// absent. The line break at its end is part of the match.
constexpr const char* kNotFound = "Vibration: com.tavroplugins.nativevibration.Vibration class not found!\n";

class VibrationTest : public TavroTests::ServicesTest {
protected:
    // Bridge registrations and the state of Vibration outlive a test, so both are cleared before
    // the platform is set to Android, the one platform where calls go through.
    void SetUp() override {
        ServicesTest::SetUp();
        Engine::NativeBridge::ResetForTests();
        Vibration::ResetForTests();
        Engine::Platform::SetCurrent(RuntimePlatform::Android);
    }
    void TearDown() override {
        Vibration::ResetForTests();
        Engine::NativeBridge::ResetForTests();
        ServicesTest::TearDown();
    }

    // Registers the device under the name Vibration looks up and returns it, so that a test can
    // read what arrived.
    std::shared_ptr<DeviceVibrator> InstallDevice() {
        auto device = std::make_shared<DeviceVibrator>();
        Engine::NativeBridge::Register(Vibration::native_android_class_name, device);
        return device;
    }

    // The three calls, in order.
    static void VibrateAll() {
        Vibration::Vibrate(20);
        const std::vector<int64_t> pattern{0, 10, 20, 30};
        Vibration::VibratePattern(pattern);
        Vibration::Cancel();
    }
};

// Absent registers nothing at all, while Failing registers a plugin whose Vibrate call reports an
// error.
enum class Plugin { Device, Absent, Failing };

struct StateCase {
    const char* name;
    RuntimePlatform platform;
    // Without a value no preference is written, as on a first launch, and vibration counts as
    // enabled.
    std::optional<int32_t> saved;
    Plugin plugin;
    bool calls;         // the device records the three calls
    // Read after the calls because they can change it: a missing or failing plugin switches
    // vibration off for the run.
    bool enabledAfter;  // IsEnabled after the calls
    bool logged;        // the failure is logged
};

class VibrationStateTest : public VibrationTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(VibrationStateTest, CallsReachThePluginOnlyWhenAllowedEnabledAndPresent) {
    const StateCase& c = GetParam();
    Engine::Platform::SetCurrent(c.platform);
    // Written before Vibration is first used in the test, so the saved value is in place when it
    // is read.
    if (c.saved) Engine::Prefs::SetInt(Vibration::settings_enabled, *c.saved);
    std::shared_ptr<DeviceVibrator> device;
    std::shared_ptr<Engine::ScriptedNativePlugin> failing;
    if (c.plugin == Plugin::Device) device = InstallDevice();
    if (c.plugin == Plugin::Failing) {
        failing = std::make_shared<Engine::ScriptedNativePlugin>();
        failing->SetFailure("Vibrate", "vibrator busy");
        Engine::NativeBridge::Register(Vibration::native_android_class_name, failing);
    }

    VibrateAll();

    // Stays empty for rows that must not reach the plugin, so a present device is then required to
    // have recorded nothing. Cancel arrives under the plugin's own name Stop.
    std::vector<DeviceVibrator::Call> expected;
    if (c.calls) expected = {{"Vibrate", {20}}, {"VibratePattern", {0, 10, 20, 30}}, {"Stop", {}}};
    if (device) {
        EXPECT_EQ(device->Record(), expected);
    }
    if (failing) {
        // VibrateAll makes three calls, but the first failure switches vibration off, so the other
        // two do not get as far as the plugin.
        EXPECT_EQ(failing->Calls(), std::vector<std::string>{"Vibrate"});  // no call after the failure
    }
    EXPECT_EQ(Vibration::IsEnabled(), c.enabledAfter);
    EXPECT_EQ(Log().Contains(LogLevel::Exception, kNotFound), c.logged);
    // Both levels are added up so that a failure logged in some other form, or logged twice, is
    // noticed as well.
    EXPECT_EQ(Log().Count(LogLevel::Exception) + Log().Count(LogLevel::Error), c.logged ? 1u : 0u);
}

// On a platform that is not allowed the switch keeps its own value: Desktop with nothing saved
// records no calls and still reports enabled. The row names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, VibrationStateTest,
    ::testing::Values(
        StateCase{"FirstLaunchOnAndroid", RuntimePlatform::Android, std::nullopt, Plugin::Device, true, true, false},
        StateCase{"SavedOn", RuntimePlatform::Android, 1, Plugin::Device, true, true, false},
        StateCase{"SavedOff", RuntimePlatform::Android, 0, Plugin::Device, false, false, false},
        StateCase{"PluginAbsentIsSilent", RuntimePlatform::Android, std::nullopt, Plugin::Absent, false, false,
                  false},
        StateCase{"PluginFailingIsLogged", RuntimePlatform::Android, std::nullopt, Plugin::Failing, false, false,
                  true},
        StateCase{"DesktopDoesNothing", RuntimePlatform::Desktop, std::nullopt, Plugin::Device, false, true, false},
        StateCase{"DesktopReflectsSavedOff", RuntimePlatform::Desktop, 0, Plugin::Device, false, false, false},
        StateCase{"IPhoneDoesNothing", RuntimePlatform::IPhone, 1, Plugin::Device, false, true, false}),
    [](const ::testing::TestParamInfo<StateCase>& param) { return std::string(param.param.name); });

TEST_F(VibrationTest, OnlyAndroidIsAllowed) {
    EXPECT_TRUE(Vibration::IsAllowPlatform(RuntimePlatform::Android));
    for (auto platform : {RuntimePlatform::Desktop, RuntimePlatform::IPhone, RuntimePlatform::Editor})
        EXPECT_FALSE(Vibration::IsAllowPlatform(platform));
}

TEST_F(VibrationTest, SwitchingOffSavesNextFrameStopsCallsAndHoldsAfterARestart) {
    auto device = InstallDevice();
    std::vector<bool> raised;
    Vibration::OnVibroEnabled += [&raised](bool enabled) { raised.push_back(enabled); };
    auto& runner = Runner();
    Tavro::NextFrameCall::CheckAgent();
    // Taken as a baseline, since only the difference caused by the switch matters.
    int saves = Engine::Prefs::SaveCount();

    Vibration::SetEnabled(false, true);
    // The fallback is 1, so a 0 can only be the stored value. It is set at once, but writing it
    // out waits for the next frame, which is why the save count has not moved yet.
    EXPECT_EQ(Engine::Prefs::GetInt(Vibration::settings_enabled, 1), 0);
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves);
    runner.RunFrames(2);
    EXPECT_EQ(Engine::Prefs::SaveCount(), saves + 1);
    Vibration::Vibrate(20);
    EXPECT_TRUE(device->Record().empty());
    EXPECT_EQ(raised, std::vector<bool>{false});

    // Forgetting the state in memory and loading the preferences again imitates a restart, so the
    // answer has to come from what was saved.
    Vibration::ResetForTests();
    Engine::Prefs::Load();
    EXPECT_FALSE(Vibration::IsEnabled());
}

TEST_F(VibrationTest, UnsavedSwitchLastsForTheRunOnly) {
    auto device = InstallDevice();
    Vibration::SetEnabled(false, false);
    Vibration::Vibrate(20);
    EXPECT_TRUE(device->Record().empty());
    EXPECT_FALSE(Engine::Prefs::HasKey(Vibration::settings_enabled));
    // With no key written, a restart falls back to enabled.
    Vibration::ResetForTests();
    EXPECT_TRUE(Vibration::IsEnabled());
}

TEST_F(VibrationTest, AMissingPluginStaysOffForTheRunWhateverTheSwitch) {
    std::vector<bool> raised;
    Vibration::OnVibroEnabled += [&raised](bool enabled) { raised.push_back(enabled); };
    // This first call finds no plugin and switches vibration off for the run without any call to
    // SetEnabled, so the listener is not told.
    Vibration::Vibrate(20);
    EXPECT_FALSE(Vibration::IsEnabled());

    auto device = InstallDevice();  // too late: the run already found none
    // Switching on still stores 1 and raises the event, but IsEnabled stays false because the
    // failed lookup outweighs the switch.
    Vibration::SetEnabled(true, true);
    EXPECT_EQ(Engine::Prefs::GetInt(Vibration::settings_enabled, 0), 1);
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_FALSE(Vibration::IsEnabled());
    Vibration::Vibrate(20);
    EXPECT_TRUE(device->Record().empty());

    Vibration::ResetForTests();
    EXPECT_TRUE(Vibration::IsEnabled());
    Vibration::Vibrate(20);
    // After the reset the plugin is looked up again and found. A single entry shows that the call
    // refused earlier was not kept back and sent later.
    EXPECT_EQ(device->Record(), (std::vector<DeviceVibrator::Call>{{"Vibrate", {20}}}));
}

TEST_F(VibrationTest, AFailingListenerIsLoggedAndTheSwitchStands) {
    // The exception must not escape from SetEnabled: it ends in the log along with its message,
    // and the new value holds.
    Vibration::OnVibroEnabled += [](bool) { throw std::runtime_error("listener broke"); };
    Vibration::SetEnabled(false, false);
    EXPECT_FALSE(Vibration::IsEnabled());
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Vibration"));
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "listener broke"));
}

TEST_F(VibrationTest, TheDeviceRefusesUnknownCallsAndNegativeDurations) {
    DeviceVibrator device;
    const std::vector<int64_t> one{5}, negative{-1}, two{1, 2};
    // Calls the recording device directly, without Vibration or the bridge, since the other tests
    // rely on it being strict: Vibrate takes exactly one duration that is not negative, and Stop
    // takes none.
    EXPECT_THROW(device.CallStatic("Buzz", one), Engine::NativeError);
    EXPECT_THROW(device.CallStatic("Vibrate", negative), Engine::NativeError);
    EXPECT_THROW(device.CallStatic("Vibrate", two), Engine::NativeError);
    EXPECT_THROW(device.CallStatic("Stop", one), Engine::NativeError);
    EXPECT_THROW(device.CallStatic("Vibrate", std::shared_ptr<Engine::NativeProxy>()), Engine::NativeError);
    // A refused call leaves no trace, so a record lists accepted calls alone.
    EXPECT_TRUE(device.Record().empty());
    device.CallStatic("Vibrate", one);
    EXPECT_EQ(device.Record(), (std::vector<DeviceVibrator::Call>{{"Vibrate", {5}}}));
    device.ClearRecord();
    EXPECT_TRUE(device.Record().empty());
}

}  // namespace
