/*
 * Checks a creator that turns a class name and a list of named values into an object through the
 * type registry. The path is fixed: set the name and parameters, call Initialize to look the class
 * up, then CreateInstance to build an object and fill its fields. The result of the lookup, even a
 * miss, is kept until Clear. The registry is shared by all tests in the process, so the class
 * names registered here must not clash.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>

#include "game/utils/RuntimeClassCreator.h"
#include "tavro/core/utility/TypeRegistry.h"

using Game::Scripts::RuntimeClassCreator;
using Param = RuntimeClassCreator<>::ConstructorParam;
using Tavro::Utility::TypeRegistration;
using Tavro::Utility::TypeRegistry;

namespace {

class IMover {
public:
    virtual ~IMover() = default;
    virtual float Speed() const = 0;
};

class Mover : public IMover {
public:
    float Speed() const override { return speed; }
    const std::string& Label() const { return label; }
    // The names passed here are the keys that constructor parameters are matched against, so
    // renaming one breaks the tests below.
    template <class V>
    void Fields(V& v) {
        v("speed", speed);
        v("label", label);
    }

private:
    float speed = 1.0f;
    std::string label = "none";
};

class OtherMover : public IMover {
public:
    // A negative speed tells this class apart from Mover, should the second registration ever win.
    float Speed() const override { return -1.0f; }
};

class Unrelated {};

const TypeRegistration<Mover> moverReg("Tests.CreatorFirst", "Tests::Mover");
// The same name in a later module: the first module decides.
const TypeRegistration<OtherMover> shadowReg("Tests.CreatorSecond", "Tests::Mover");

// Name and parameters are set before Initialize, and the initialized creator is returned by value,
// ready for CreateInstance.
RuntimeClassCreator<IMover> MoverCreator(std::vector<Param> params) {
    RuntimeClassCreator<IMover> creator;
    creator.m_className = "Tests::Mover";
    creator.m_constructorParams = std::move(params);
    creator.Initialize();
    return creator;
}

TEST(RuntimeClassCreatorTest, CreatesTheNamedClassAndSetsItsFieldsByExactName) {
    // Only exact names count: "Speed" with 9 does not overwrite the 7.5 given to "speed", and
    // "missing" is skipped without an error.
    auto creator = MoverCreator({Param("speed", 7.5f), Param("Speed", 9.0f), Param("label", std::string("fast")),
                                 Param("missing", 3)});
    auto mover = creator.CreateInstance();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->Speed(), 7.5f);
    auto* concrete = dynamic_cast<Mover*>(mover.get());
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->Label(), "fast");

    // Each call makes a fresh object.
    EXPECT_NE(creator.CreateInstance(), mover);
}

TEST(RuntimeClassCreatorTest, UntypedAndMistypedCreation) {
    RuntimeClassCreator<> untyped;
    untyped.m_className = "Tests::Mover";
    untyped.Initialize();
    auto instance = untyped.CreateInstance();
    ASSERT_TRUE(instance);
    EXPECT_NE(instance.As<Mover>(), nullptr);

    RuntimeClassCreator<Unrelated> mistyped;
    mistyped.m_className = "Tests::Mover";
    mistyped.Initialize();
    // The class is found, but Mover is no Unrelated, so the caller gets null and not an exception.
    EXPECT_EQ(mistyped.CreateInstance(), nullptr);
}

TEST(RuntimeClassCreatorTest, AnUnknownClassIsRememberedAsMissingUntilClear) {
    RuntimeClassCreator<IMover> creator;
    creator.m_className = "Tests::LateMover";
    EXPECT_EQ(creator.CreateInstance(), nullptr);  // CreateInstance does not initialize
    creator.Initialize();
    EXPECT_TRUE(creator.IsInitialized());
    EXPECT_EQ(creator.CreateInstance(), nullptr);

    // The name is registered only now, after the first search has missed, so no other test may
    // register it.
    TypeRegistry::Register("Tests.CreatorLate", Tavro::Utility::RuntimeType::Of<Mover>("Tests::LateMover"));
    creator.Initialize();  // already initialized: no new search
    EXPECT_EQ(creator.CreateInstance(), nullptr);
    creator.Clear();
    EXPECT_FALSE(creator.IsInitialized());
    creator.Initialize();
    EXPECT_NE(creator.CreateInstance(), nullptr);
}

TEST(RuntimeClassCreatorTest, AnEmptyClassNameInitializesToNothing) {
    RuntimeClassCreator<IMover> creator;
    creator.Initialize();
    EXPECT_TRUE(creator.IsInitialized());
    EXPECT_EQ(creator.CreateInstance(), nullptr);
}

TEST(RuntimeClassCreatorTest, AValueOfTheWrongTypeForItsFieldThrows) {
    // Values must have the field's exact type; 2.0 is not narrowed to float. Initialize has
    // already passed inside MoverCreator, so the error comes from CreateInstance.
    auto creator = MoverCreator({Param("speed", 2.0)});  // a double for a float field
    EXPECT_THROW((void)creator.CreateInstance(), std::invalid_argument);
}

TEST(RuntimeClassCreatorTest, PinsTheSavedFieldNames) {
    // Both strings equal the names of public members the tests above set; a rename has to keep
    // member, constant and saved data in step.
    EXPECT_EQ(RuntimeClassCreator<>::c_ClassNameFieldName, "m_className");
    EXPECT_EQ(RuntimeClassCreator<>::c_ConstructorParamsFieldName, "m_constructorParams");
}

}  // namespace
