/*
 * Checks loading assets by path and type: templates, JSON data assets, pictures as textures or
 * sprites, and what a lookup that finds nothing gives. Tests write their files below a content
 * folder of their own, JSON under data and pictures under images, then read the result from the
 * returned task. ResourceAssetProvider answers with tasks that are already completed.
 * LaterProvider answers a frame later, to show that the typed LoadAsset also follows a pending
 * answer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/io/JsonFields.h"
#include "engine/io/Paths.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/assetsmanagement/AssetsList.h"
#include "game/assetsmanagement/MotorcyclesAssetsConfig.h"
#include "game/assetsmanagement/ResourceAssetProvider.h"
#include "support/EngineFixture.h"

using namespace Game::Scripts::AssetsManagement;

namespace {

// Registered during static initialisation, so the name can be loaded in the tests without a file
// behind it.
const Engine::TemplateRegistration trafficCar("Tests/TrafficCar",
                                              [] { return Engine::GameObject::Create("TrafficCar"); });

class ResourceAssetProviderTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Paths::SetContentPath(dataDir + "/content");
        std::filesystem::create_directories(dataDir + "/content/data");
        // Loaded assets are kept under their path, so the cache is emptied to keep another test's
        // asset from answering for a file written here.
        Engine::Resources::UnloadAll();
        Runner();
    }
    void TearDown() override {
        Engine::Resources::UnloadAll();
        Engine::Paths::SetContentPath("");
        EngineTest::TearDown();
    }
    void WriteData(const std::string& name, const std::string& json) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(dataDir + "/content/data/" + name + ".json") << json;
    }

    ResourceAssetProvider provider;
    // LoadAsset<T> is the interface's typed front; a provider supplies the untyped LoadObject
    // behind it, as LaterProvider does below.
    IAssetProvider& assets = provider;
};

TEST_F(ResourceAssetProviderTest, LoadsTemplatesByNameInACompletedTask) {
    auto task = assets.LoadAsset<Engine::Template>("Tests/TrafficCar");
    ASSERT_TRUE(task.IsCompleted());
    Engine::Template* tpl = task.Result();
    ASSERT_NE(tpl, nullptr);
    Engine::GameObject* car = tpl->Instantiate();
    ASSERT_NE(car, nullptr);
    // The clone is named after the registered path, not after the name its factory gives the
    // object.
    EXPECT_EQ(car->Name(), "Tests/TrafficCar(Clone)");
}

TEST_F(ResourceAssetProviderTest, LoadsDataAssetsWithTheirLists) {
    WriteData("Traffic", R"({"_assets":["Tests/TrafficCar","Cars/Van"]})");
    WriteData("Motorcycles",
              R"({"_data":[{"Key":"bike1","GarageKey":"Garage/Bike1","RaceKey":"Race/Bike1",)"
              R"("PreviewSpriteKey":"Previews/Bike1","Config":"Bike1Config","PreviewName":"Sprinter"}]})");
    // The list holds only the name of a config. Config() turns that name into the data asset, so
    // this file has to exist for it to give anything but null.
    WriteData("Bike1Config", R"({"m_id":"bike1"})");

    auto traffic = assets.LoadAsset<AssetsList>("Traffic");
    ASSERT_TRUE(traffic.IsCompleted());
    ASSERT_NE(traffic.Result(), nullptr);
    EXPECT_EQ(traffic.Result()->Assets(), (std::vector<std::string>{"Tests/TrafficCar", "Cars/Van"}));

    auto bikes = assets.LoadAsset<MotorcyclesAssetsConfig>("Motorcycles");
    ASSERT_TRUE(bikes.IsCompleted());
    ASSERT_NE(bikes.Result(), nullptr);
    ASSERT_EQ(bikes.Result()->Data().size(), 1u);
    const MotorcycleData& bike = bikes.Result()->Data()[0];
    EXPECT_EQ(bike.Key, "bike1");
    EXPECT_EQ(bike.RaceKey, "Race/Bike1");
    EXPECT_EQ(bike.PreviewName, "Sprinter");
    ASSERT_NE(bike.Config(), nullptr);
    EXPECT_EQ(bike.Config()->m_id, "bike1");
    EXPECT_EQ(MotorcycleData{}.Config(), nullptr);
}

TEST_F(ResourceAssetProviderTest, APathWithoutAnAssetGivesACompletedTaskWithNoResultAndNoError) {
    auto tpl = assets.LoadAsset<Engine::Template>("Tests/NoSuchCar");
    auto data = assets.LoadAsset<AssetsList>("NoSuchList");
    // A template's name is no data asset, and the other way round.
    WriteData("OnlyData", R"({"_assets":[]})");
    auto dataAsTemplate = assets.LoadAsset<Engine::Template>("OnlyData");
    auto templateAsData = assets.LoadAsset<AssetsList>("Tests/TrafficCar");
    // Tasks with different result types cannot share one initializer list, hence two loops with
    // the same checks.
    for (auto* task : {&tpl, &dataAsTemplate}) {
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->Result(), nullptr);
    }
    for (auto* task : {&data, &templateAsData}) {
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->Result(), nullptr);
    }
    // A missing asset logs no error and does not fault the task, so a caller has to test the
    // result for null.
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 0u);
}

// Unlike a path with no asset, a type that cannot be loaded at all is logged as an error naming
// that type. The task still completes, with null.
TEST_F(ResourceAssetProviderTest, ATypeTheResourcesCannotHoldIsAnErrorWithNoResult) {
    auto object = assets.LoadAsset<Engine::GameObject>("Previews/Bike1");
    ASSERT_TRUE(object.IsCompleted());
    EXPECT_EQ(object.Result(), nullptr);
    EXPECT_TRUE(Log().Contains(Engine::LogLevel::Error, "GameObject"));
}

TEST_F(ResourceAssetProviderTest, LoadsPicturesAsTexturesAndWholeTextureSprites) {
    Engine::Texture2D picture(4, 2);
    // A 4 x 2 picture has 8 pixels. PNG is lossless, so the green value 20 can be compared exactly
    // after the round trip.
    std::vector<Engine::Color32> pixels(8, Engine::Color32(10, 20, 30, 255));
    picture.SetPixels32(pixels);
    std::filesystem::create_directories(dataDir + "/content/images/Previews");
    const auto png = picture.EncodeToPNG();
    // Binary mode keeps the PNG bytes as they are; text mode on Windows would rewrite the newline
    // bytes among them.
    std::ofstream(dataDir + "/content/images/Previews/Bike1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

    auto texture = assets.LoadAsset<Engine::Texture2D>("Previews/Bike1");
    ASSERT_TRUE(texture.IsCompleted());
    ASSERT_NE(texture.Result(), nullptr);
    EXPECT_EQ(texture.Result()->Width(), 4);
    EXPECT_EQ(texture.Result()->Height(), 2);
    EXPECT_EQ(texture.Result()->GetPixels32()[0].g, 20);
    EXPECT_EQ(assets.LoadAsset<Engine::Texture2D>("Previews/Bike1").Result(), texture.Result());  // kept for the run

    auto sprite = assets.LoadAsset<Engine::Sprite>("Previews/Bike1");
    ASSERT_TRUE(sprite.IsCompleted());
    ASSERT_NE(sprite.Result(), nullptr);
    ASSERT_NE(sprite.Result()->Texture(), nullptr);
    EXPECT_EQ(sprite.Result()->Texture()->Width(), 4);
    // The sprite covers the whole picture. Its size is in pixels, but its pivot is a fraction of
    // that size, so the centre is (0.5, 0.5) and not (2, 1).
    EXPECT_FLOAT_EQ(sprite.Result()->GetRect().width, 4.0f);
    EXPECT_FLOAT_EQ(sprite.Result()->GetRect().height, 2.0f);
    EXPECT_FLOAT_EQ(sprite.Result()->Pivot().x, 0.5f);
    EXPECT_FLOAT_EQ(sprite.Result()->Pivot().y, 0.5f);

    // The second name is a registered template, which a picture load must not find either.
    for (const char* missing : {"Previews/NoSuchBike", "Tests/TrafficCar"}) {
        EXPECT_EQ(assets.LoadAsset<Engine::Sprite>(missing).Result(), nullptr) << missing;
        EXPECT_EQ(assets.LoadAsset<Engine::Texture2D>(missing).Result(), nullptr) << missing;
    }
    EXPECT_EQ(Log().Count(Engine::LogLevel::Error), 0u);
}

// Reads JSON and writes it back, comparing the exact text, so renaming or reordering a field fails
// here. Data files carry these names, and a changed field would no longer match them. An empty
// list still writes its _assets key.
TEST_F(ResourceAssetProviderTest, PinsTheEditorFieldNamesAndOrder) {
    WriteData("Pinned", R"({"_data":[{"Key":"k","GarageKey":"g","RaceKey":"r","PreviewSpriteKey":"p",)"
                        R"("Config":"c","PreviewName":"n"}]})");
    auto* config = assets.LoadAsset<MotorcyclesAssetsConfig>("Pinned").Result();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(Engine::JsonFields::ToJson(*config),
              R"({"_data":[{"Key":"k","GarageKey":"g","RaceKey":"r","PreviewSpriteKey":"p","Config":"c",)"
              R"("PreviewName":"n"}]})");
    EXPECT_EQ(Engine::JsonFields::ToJson(AssetsList{}), R"({"_assets":[]})");
}

// A provider that answers on a later frame, as a downloading one would.
class LaterProvider : public IAssetProvider {
public:
    Engine::Object* asset = nullptr;
    bool fail = false;

protected:
    Engine::Task<Engine::Object*> LoadObject(const std::string&, const AssetType&) override {
        return Answer(asset, fail);
    }

private:
    // Static with by-value parameters, so the suspended coroutine works on its own copies and does
    // not touch the provider again. The path and asked type are not used, which leaves the type
    // check to LoadAsset.
    static Engine::Task<Engine::Object*> Answer(Engine::Object* asset, bool fail) {
        co_await Engine::NextFrame();
        // Thrown after the wait, so the exception lands in the task and not at the call that
        // started the load.
        if (fail) throw std::runtime_error("download failed");
        co_return asset;
    }
};

TEST_F(ResourceAssetProviderTest, TypedLoadsFollowAProviderThatCompletesLater) {
    LaterProvider later;
    // LoadTemplate gives a pointer to const while `asset` is a plain pointer; the test only
    // compares the template and does not change it.
    later.asset = const_cast<Engine::Template*>(Engine::Resources::LoadTemplate("Tests/TrafficCar"));
    auto asTemplate = later.LoadAsset<Engine::Template>("x");
    auto asList = later.LoadAsset<AssetsList>("x");
    // The first two loads have already copied false, so only the third one fails.
    later.fail = true;
    auto failed = later.LoadAsset<Engine::Template>("x");
    EXPECT_FALSE(asTemplate.IsCompleted());

    Runner().RunFrames(1);
    ASSERT_TRUE(asTemplate.IsCompleted());
    EXPECT_EQ(asTemplate.Result(), later.asset);
    ASSERT_TRUE(asList.IsCompleted());
    EXPECT_EQ(asList.Result(), nullptr);  // the asset is not of the asked type
    ASSERT_TRUE(failed.IsFaulted());
    // Reading the result of a faulted task throws the stored exception again.
    EXPECT_THROW(failed.Result(), std::runtime_error);
}

}  // namespace
