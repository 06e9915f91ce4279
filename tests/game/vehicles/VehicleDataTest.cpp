/*
 * Checks the vehicle data: configs, skins, paints, modifications, descriptor modules and the
 * garage's access to a config. Some tests write JSON into a content folder of their own and load
 * it by name, which also computes the id hashes; others fill the objects directly in code. Lookups
 * share one pattern: they return whether something was found and reset the out parameter when it
 * wasn't. The resource cache is shared by the whole process, so the fixture empties it around each
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/Log.h"
#include "engine/io/Paths.h"
#include "game/assetsmanagement/MotorcycleData.h"
#include "game/vehicles/GarageVehicle.h"
#include "game/vehicles/SpriteModelData.h"
#include "game/vehicles/VehicleConfigBase.h"
#include "game/vehicles/VehicleCustomizationConfig.h"
#include "game/vehicles/VehicleDescriptor.h"
#include "game/vehicles/VehicleModificationConfig.h"
#include "game/vehicles/VehicleModules.h"
#include "game/vehicles/VehiclePaintConfig.h"
#include "game/vehicles/VehicleSkin.h"
#include "support/EngineFixture.h"

using namespace Game::Scripts::Vehicles;

namespace {

// Gives each test its own content folder and an empty resource cache. Files have to be written
// before the first load of their name.
class VehicleDataTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Paths::SetContentPath(dataDir + "/content");
        std::filesystem::create_directories(dataDir + "/content/data");
        // Without this, an asset that an earlier test loaded under the same name could be returned
        // in place of the new file.
        Engine::Resources::UnloadAll();
    }
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Paths::SetContentPath("");
        EngineTest::TearDown();
    }
    // Takes the name without its extension, as the loading calls do. The temporary stream is
    // closed at the end of the statement, so the file is complete when the function returns.
    void WriteData(const std::string& name, const std::string& json) {
        std::ofstream(dataDir + "/content/data/" + name + ".json") << json;
    }
};

TEST_F(VehicleDataTest, ANewConfigHasTheDefaultFiguresAndEightGears) {
    const VehicleConfigBase config;
    EXPECT_EQ(config.PurchaseType(), PurchaseType::UnlockedByDefault);
    EXPECT_EQ(config.buyPrice(), 0u);
    EXPECT_EQ(config.RewardedWatchTarget(), 15u);
    EXPECT_EQ(config.basePower(), 200.0f);
    EXPECT_EQ(config.baseBrakeForce(), 500.0f);
    EXPECT_EQ(config.baseTurnSpeed(), 3.0f);
    EXPECT_EQ(config.baseHandling(), 1.0f);
    EXPECT_EQ(config.baseClearence(), 0.0f);
    EXPECT_EQ(config.MaxSpeedLimit(), 100.0f);
    EXPECT_EQ(config.SpeedCompensationValue(), 1.0f);
    EXPECT_EQ(config.idleRPM(), 1000.0f);
    EXPECT_EQ(config.redlineRPM(), 7000.0f);
    EXPECT_EQ(config.gearRatioMultiplier(), 7.5f);
    EXPECT_EQ(config.shiftDelay(), 0.5f);
    EXPECT_EQ(config.reverseGearCount(), 1);
    // Eight entries with one reverse gear among them cover the gears -1 to 6.
    EXPECT_EQ(config.gearCount(), 8);
    // Torque is base power times the curve's value, so 50 at the redline means 200 * 0.25, and
    // half the rpm gives half of that.
    EXPECT_FLOAT_EQ(config.EvaluateTorque(3500.0f), 25.0f);
    EXPECT_FLOAT_EQ(config.EvaluateTorque(7000.0f), 50.0f);
    EXPECT_EQ(config.CalculateMaxFakeCorrectedVisualSpeed(), 100.0f);
}

// The table index is the gear plus the number of reverse gears, taken as an unsigned byte. Gear -1
// is entry 0, gear 6 is entry 7 and gear 7 is entry 8, one past the end; -128 becomes 129 and
// misses as well.
TEST_F(VehicleDataTest, GetGearFindsTheTableEntryOfAGear) {
    struct Case {
        int8_t gear;
        bool found;
        float ratio, down, up;
    };
    const std::vector<Case> cases = {
        {-2, false, 0, 0, 0},  // wraps to entry 255
        {-1, true, -3.5f, 0, 7000},
        {0, true, 0, 0, 0},
        {1, true, 3.337f, 0, 3000},
        {2, true, 2.313f, 1500, 4500},
        {3, true, 1.718f, 3500, 5500},
        {4, true, 1.391f, 4500, 5500},
        {5, true, 1.185f, 4500, 6000},
        {6, true, 1.0f, 5000, 7000},
        {7, false, 0, 0, 0},
        {127, false, 0, 0, 0},
        {-128, false, 0, 0, 0},
    };
    const VehicleConfigBase config;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gear));
        // The pointer starts on a real object, so a miss has to set it to null for the check to
        // pass.
        const GearboxGear sentinel;
        const GearboxGear* gear = &sentinel;
        ASSERT_EQ(config.GetGear(c.gear, gear), c.found);
        if (!c.found) {
            EXPECT_EQ(gear, nullptr);
            continue;
        }
        ASSERT_NE(gear, nullptr);
        EXPECT_EQ(gear->ratio(), c.ratio);
        EXPECT_EQ(gear->downShiftRPM(), c.down);
        EXPECT_EQ(gear->upShiftRPM(), c.up);
    }
}

TEST_F(VehicleDataTest, AConfigLoadsByNameWithItsCurveGearsAndIdHash) {
    // The curve's keys are written in reverse order of time, and several members are left out on
    // purpose to show which defaults remain.
    WriteData("SportBike", R"({"m_id":"sport","m_purchaseType":1,"m_price":2500,"m_basePower":400,
        "m_powerOverRPMCurve":{"keys":[{"time":8000,"value":0.5,"inTangent":0,"outTangent":0},
                                        {"time":0,"value":0,"inTangent":0,"outTangent":0}]},
        "m_reverseGearCount":0,"m_gears":[{"m_ratio":0},{"m_ratio":2.5,"m_upShiftRPM":6500}]})");
    Game::Scripts::AssetsManagement::MotorcycleData bike;
    bike.ConfigName = "SportBike";
    VehicleConfigBase* config = bike.Config();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->stringId(), "sport");
    EXPECT_EQ(config->id(), VehicleConfigBase::StringToId("sport"));
    // The hash tells upper from lower case.
    EXPECT_NE(config->id(), VehicleConfigBase::StringToId("Sport"));
    EXPECT_EQ(config->PurchaseType(), PurchaseType::ForVirtualCoins);
    EXPECT_EQ(config->buyPrice(), 2500u);
    EXPECT_EQ(config->RewardedWatchTarget(), 15u) << "members not in the file keep their defaults";
    // Base power 400 times the key's 0.5 gives 200; this needs the key at 8000 to be the last one
    // after sorting.
    EXPECT_FLOAT_EQ(config->EvaluateTorque(8000.0f), 200.0f) << "the keys are sorted when read";
    ASSERT_EQ(config->gearCount(), 2);
    const GearboxGear* first = nullptr;
    // With no reverse gears the index equals the gear, so gear 1 is the second entry, and gear -1
    // wraps round to 255 and isn't found.
    ASSERT_TRUE(config->GetGear(1, first));
    EXPECT_EQ(first->ratio(), 2.5f);
    // The file gives this gear no down-shift value, so the default of 1000 applies.
    EXPECT_EQ(first->downShiftRPM(), 1000.0f);
    EXPECT_EQ(first->upShiftRPM(), 6500.0f);
    EXPECT_FALSE(config->GetGear(-1, first));
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 0u);
}

TEST_F(VehicleDataTest, IdHashesAreComputedOnLoad) {
    WriteData("Skin", R"({"m_id":"red","m_price":40})");
    WriteData("EmptySkin", R"({"m_id":""})");
    WriteData("Pair", R"({"m_id":"decal"})");
    WriteData("EmptyPair", R"({"m_id":""})");
    WriteData("Paint", R"({"m_id":"paint"})");
    WriteData("Mods", R"({"m_id":"mods"})");
    auto* skin = Engine::Resources::Load<VehicleSkin>("Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->id(), VehicleSkin::StringToId("red"));
    EXPECT_EQ(skin->buyPrice(), 40);
    EXPECT_EQ(Engine::Resources::Load<VehicleSkin>("EmptySkin")->id(), VehicleSkin::StringToId(""));
    EXPECT_EQ(Engine::Resources::Load<SpriteModelData>("Pair")->id(), SpriteModelData::StringToId("decal"));
    EXPECT_EQ(Engine::Resources::Load<SpriteModelData>("EmptyPair")->id(), 0) << "an empty id keeps 0";
    // Paints and modifications are compared with the vehicle config's hash, while skins and sprite
    // data are compared with the functions of their own classes.
    EXPECT_EQ(Engine::Resources::Load<VehiclePaintConfig>("Paint")->id(), VehicleConfigBase::StringToId("paint"));
    EXPECT_EQ(Engine::Resources::Load<VehicleModificationConfig>("Mods")->id(), VehicleConfigBase::StringToId("mods"));
}

TEST_F(VehicleDataTest, PaintPresetsOutsideTheListAreFalseAndZero) {
    VehiclePaintConfig paint;
    EXPECT_EQ(paint.m_paintPrice, 500u);
    EXPECT_EQ(paint.m_defaultPaintColor, Engine::Color::White());
    EXPECT_EQ(paint.m_defaultSecondaryColor, Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(paint.m_defaultWheelPaintColor, Engine::Color::Black());
    paint.m_colorPresets = {{Engine::Color::Red(), Engine::Color::Blue()}};
    VehiclePaintColorPreset preset;
    EXPECT_TRUE(paint.GetColorPreset(0, preset));
    EXPECT_EQ(preset.main, Engine::Color::Red());
    // Tries the index on either side of the single preset. On the first pass the preset still
    // holds red and blue, so the clear colours show that a miss overwrites it.
    for (int32_t index : {-1, 1}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(paint.GetColorPreset(index, preset));
        EXPECT_EQ(preset.main, Engine::Color::Clear());
        EXPECT_EQ(preset.secondary, Engine::Color::Clear());
    }
}

TEST_F(VehicleDataTest, CustomizationLookupsByIndexAndSkinId) {
    VehicleSkin red, blue;
    red.m_id = "red";
    // Skins built in code don't pass through loading, so the step that follows it is run by hand
    // before they're looked up by id.
    red.OnAfterDeserialize();
    blue.m_id = "blue";
    blue.OnAfterDeserialize();
    SpriteModelData decal;
    VehicleCustomizationConfig custom;
    // The config holds plain pointers to these local objects, and the lookups hand the same
    // pointers back.
    custom.m_items = {{120, &decal}};
    custom.m_skins = {&red, &blue};

    VehicleCustomization item;
    EXPECT_TRUE(custom.GetCustomization(0, item));
    EXPECT_EQ(item.price, 120);
    EXPECT_EQ(item.m_data, &decal);
    EXPECT_FALSE(custom.GetCustomization(1, item));
    // The item still pointed at the decal from the successful lookup, so a miss has to reset it.
    EXPECT_EQ(item.m_data, nullptr);
    EXPECT_FALSE(custom.GetCustomization(-1, item));

    VehicleSkin* skin = nullptr;
    EXPECT_TRUE(custom.GetSkin(1, skin));
    EXPECT_EQ(skin, &blue);
    EXPECT_FALSE(custom.GetSkin(2, skin));
    EXPECT_EQ(skin, nullptr);
    EXPECT_TRUE(custom.GetSkin("red", skin));
    EXPECT_EQ(skin, &red);
    EXPECT_FALSE(custom.GetSkin("green", skin));
    EXPECT_FALSE(custom.GetSkin("", skin)) << "an empty id finds nothing";
    EXPECT_EQ(skin, nullptr);
}

TEST_F(VehicleDataTest, ModificationStagesEvaluateByTheirOperation) {
    struct Case {
        OperationType op;
        float expected;
    };
    // With a stage value of 3 and an input of 10, adding gives 13, multiplying 30 and setting 3.
    // An operation outside the enum leaves the input as it is.
    const std::vector<Case> cases = {{OperationType::Add, 13.0f},
                                     {OperationType::Multiply, 30.0f},
                                     {OperationType::Set, 3.0f},
                                     {static_cast<OperationType>(7), 10.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        VehicleModification stage{0, true, c.op, 3.0f};
        EXPECT_EQ(stage.EvaluateValue(10.0f), c.expected);
    }

    // Built from prices alone, the entry makes one purchasable stage per price, each adding 0, so
    // a value of 5 stays 5.
    VehicleModificationEntry brakes(std::vector<int32_t>{100, 250});
    brakes.m_type = VehicleModificationType::BrakeForce;
    EXPECT_EQ(brakes.stageCount(), 2);
    VehicleModification stage;
    ASSERT_TRUE(brakes.GetModification(1, stage));
    EXPECT_EQ(stage.price, 250);
    EXPECT_TRUE(stage.canBePurchased());
    EXPECT_EQ(stage.m_modifyType, OperationType::Add);
    EXPECT_EQ(stage.EvaluateValue(5.0f), 5.0f);
    EXPECT_FALSE(brakes.GetModification(2, stage));
    EXPECT_EQ(stage.price, 0);

    VehicleModificationConfig mods;
    // The list holds a copy of brakes, so the lookups return addresses inside the list and not
    // that of the local. The default entry counts as EnginePower, as the lookup by type below
    // shows.
    mods.m_modifications = {VehicleModificationEntry{}, brakes};
    EXPECT_EQ(mods.GetModificationEntry(1)->stageCount(), 2);
    EXPECT_EQ(mods.GetModificationEntry(2), nullptr);
    EXPECT_EQ(mods.GetModificationEntry(-1), nullptr);
    EXPECT_EQ(mods.GetModificationEntry(VehicleModificationType::BrakeForce), &mods.m_modifications[1]);
    EXPECT_EQ(mods.GetModificationEntry(VehicleModificationType::EnginePower), &mods.m_modifications[0]);
    EXPECT_EQ(mods.GetModificationEntry(VehicleModificationType::Clearence), nullptr);
}

// With kDisallowMultiple set, a descriptor refuses a second module of this type and hands back the
// one it has.
struct SingleModule : VehicleModule {
    static constexpr const char* kTypeName = "SingleModule";
    static constexpr bool kDisallowMultiple = true;
    bool CheckValidity() override { return true; }
};
// Derives from the price module, so a search for price modules finds it too, while the exact
// search can name it alone.
struct SpecialPriceModule : VehiclePriceModule {
    static constexpr const char* kTypeName = "SpecialPriceModule";
};

TEST_F(VehicleDataTest, DescriptorModulesAreAddedFoundAndRemovedByType) {
    VehicleDescriptor descriptor;
    descriptor.SetName("Sport");
    VehiclePriceModule* price = nullptr;
    // The pointer's type selects the module to create; on success it points to the new module,
    // which is already linked to the descriptor and enabled.
    ASSERT_TRUE(descriptor.AddModule(price));
    EXPECT_EQ(price->Name(), "VehiclePriceModule");
    EXPECT_EQ(price->Descriptor(), &descriptor);
    EXPECT_TRUE(price->Enabled());
    SpecialPriceModule* special = nullptr;
    ASSERT_TRUE(descriptor.AddModule(special));
    VehiclePriceModule* again = nullptr;
    EXPECT_TRUE(descriptor.AddModule(again)) << "several price modules are allowed";
    SingleModule* single = nullptr;
    ASSERT_TRUE(descriptor.AddModule(single));
    SingleModule* second = nullptr;
    EXPECT_FALSE(descriptor.AddModule(second));
    EXPECT_EQ(second, single);
    EXPECT_EQ(descriptor.Modules().size(), 4u);

    EXPECT_EQ(descriptor.GetModule<VehiclePriceModule>(), price);
    EXPECT_EQ(descriptor.GetModuleExact<SpecialPriceModule>(), special);
    EXPECT_EQ(descriptor.GetModuleExact<VehicleRentModule>(), nullptr);
    VehicleRentModule* rent = nullptr;
    EXPECT_FALSE(descriptor.TryGetModule(rent));
    std::vector<VehiclePriceModule*> prices;
    EXPECT_EQ(descriptor.GetModules(&prices), 3);
    // The list keeps the order of adding, with the derived module between the two plain ones.
    EXPECT_EQ(prices, (std::vector<VehiclePriceModule*>{price, special, again}));
    EXPECT_EQ(descriptor.GetModules<VehiclePriceModule>(nullptr), 0);

    EXPECT_TRUE(descriptor.HasModule(special));
    EXPECT_TRUE(descriptor.RemoveModule(special));
    EXPECT_FALSE(descriptor.HasModule(special));
    // Removes only the first match, which is price; with special gone already, again is the next
    // one found.
    EXPECT_TRUE(descriptor.RemoveModule<VehiclePriceModule>());
    EXPECT_EQ(descriptor.GetModule<VehiclePriceModule>(), again);
    EXPECT_FALSE(descriptor.RemoveModule(nullptr));
    EXPECT_FALSE(descriptor.HasModule(nullptr));
}

TEST_F(VehicleDataTest, AModuleOfAnotherDescriptorIsRefused) {
    VehicleDescriptor owner, other;
    other.SetName("Other");
    VehicleRentModule* rent = nullptr;
    owner.AddModule(rent);
    // Linking to a second descriptor has to throw before it changes anything, so the module still
    // belongs to its owner afterwards. FAIL() catches a call that returns normally.
    try {
        rent->Initialize(other);
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Could not link Vehicle Descriptor 'Other' to the module 'VehicleRentModule'. This module does not "
                     "belong to this descriptor.");
    }
    EXPECT_EQ(rent->Descriptor(), &owner);
}

TEST_F(VehicleDataTest, ModuleValidity) {
    VehiclePriceModule price;
    // A new price module costs nothing but isn't valid yet; it needs either a currency or the
    // rewarded flag.
    EXPECT_FALSE(price.CheckValidity());
    EXPECT_TRUE(price.IsFree());
    price.m_currencyType = "Coins";
    EXPECT_TRUE(price.CheckValidity());
    VehiclePriceModule rewarded;
    rewarded.m_isRewarded = true;
    EXPECT_TRUE(rewarded.CheckValidity());

    VehicleRentModule rent;
    EXPECT_FALSE(rent.CheckValidity());
    EXPECT_FALSE(rent.CanBeRented());
    // A rent price of 0 means the vehicle can't be rented, so 1 is the smallest price that works.
    rent.m_price = 1;
    EXPECT_TRUE(rent.CanBeRented());

    VehicleOvertakeModule overtake;
    EXPECT_EQ(overtake.RewardMultilpier(), 1.0f);
    EXPECT_EQ(overtake.MaxRewardMultilpier(), 10.0f);
    EXPECT_EQ(overtake.RewardScaleMultiplier(), 0.001f);
    EXPECT_TRUE(overtake.CheckValidity());

    VehiclePreviewModule preview;
    EXPECT_FALSE(preview.CheckValidity());
    // The failed check also leaves a warning in the log that names the module type.
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Warning, "Preview sprite is not assigned on VehiclePreviewModule"));
}

TEST_F(VehicleDataTest, AGarageVehicleReadsItsVehiclesConfig) {
    GarageVehicle* garage = Engine::GameObject::Create("Garage")->AddComponent<GarageVehicle>();
    // A garage without a vehicle answers null; once it has one, it passes on that vehicle's config
    // pointer and keeps no copy.
    EXPECT_EQ(garage->config(), nullptr);
    VehicleConfigBase config;
    auto* vehicle = Engine::GameObject::Create("Bike")->AddComponent<Vehicle>();
    vehicle->m_config = &config;
    garage->m_vehicle = vehicle;
    EXPECT_EQ(garage->config(), &config);
}

}  // namespace
