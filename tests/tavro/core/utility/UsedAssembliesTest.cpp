/*
 * Checks a registry that finds types by module name and type name at run time, creates instances
 * of them and sets their fields by name. Registration objects fill it before the tests start;
 * lookups then give a RuntimeType, which makes a RuntimeInstance that can be cast to the class or
 * its bases. A failed lookup gives null or an empty list, while misuse of a field throws.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>

#include "tavro/core/utility/TypeRegistry.h"
#include "tavro/core/utility/UsedAssemblies.h"

using namespace Tavro::Utility;

namespace {

class IShape {
public:
    virtual ~IShape() = default;
};
class IColoured {
public:
    virtual ~IColoured() = default;
};
// Two unrelated bases let the tests cast one instance along both.
class Square : public IShape, public IColoured {
public:
    std::string colour;
    int32_t side = 1;
    // Passes each field with its name to the visitor, which is how SetField can reach a member by
    // text. Circle has no such method and so has no field to set.
    template <class V>
    void Fields(V& v) {
        v("colour", colour);
        v("side", side);
    }
};
class Circle : public IShape {};
class Abstract {
public:
    virtual ~Abstract() = default;
    virtual void Run() = 0;
};

// These run before main and, within one source file, in the order written. The lookup test relies
// on that order when it reads types[0] and types[1].
const TypeRegistration<Square> squareReg("Tests.Shapes", "Tests::Square");
const TypeRegistration<Circle> circleReg("Tests.Shapes", "Tests::Circle");
const TypeRegistration<Abstract> abstractReg("Tests.Shapes", "Tests::Abstract");

TEST(UsedAssembliesTest, PinsTheModuleNames) {
    struct Case {
        std::string_view value;
        std::string_view expected;
    };
    const Case cases[] = {
        {UsedAssemblies::custom, "Game"},
        {UsedAssemblies::custom_editor, "Game-Editor"},
        {UsedAssemblies::tavro_ads_editor, "Tavro.ADS-Editor"},
        {UsedAssemblies::asset_bundles, "Tavro.AssetBundles"},
        {UsedAssemblies::asset_bundles_editor, "Tavro.AssetBundles-Editor"},
        {UsedAssemblies::video, "Tavro.VideoModule"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, c.expected);
}

TEST(UsedAssembliesTest, FindsTheTypesOfAModuleByName) {
    auto types = UsedAssemblies::TryGetTypes("Tests.Shapes");
    // The count holds because the replacement test registers under a module name of its own.
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types[0]->FullName(), "Tests::Square");
    EXPECT_EQ(types[1]->FullName(), "Tests::Circle");
    EXPECT_TRUE(UsedAssemblies::TryGetTypes("No.Such.Module").empty());

    const RuntimeType* circle = UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Circle");
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->Type(), std::type_index(typeid(Circle)));
    EXPECT_EQ(UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Triangle"), nullptr);
    EXPECT_EQ(UsedAssemblies::TryGetType("No.Such.Module", "Tests::Circle"), nullptr);
}

TEST(RuntimeTypeTest, CreatesInstancesThatCastToTheirPublicBasesOnly) {
    const RuntimeType* square = UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Square");
    ASSERT_NE(square, nullptr);
    RuntimeInstance instance = square->CreateInstance();
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance.Type(), square);
    EXPECT_NE(instance.As<Square>(), nullptr);
    EXPECT_NE(instance.As<IShape>(), nullptr);
    // IColoured is the second base, which usually lies at a different address than the Square
    // itself, so the cast has to adjust the pointer.
    EXPECT_NE(instance.As<IColoured>(), nullptr);
    EXPECT_EQ(instance.As<Circle>(), nullptr);
    EXPECT_EQ(RuntimeInstance().As<IShape>(), nullptr);

    const RuntimeType* abstract = UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Abstract");
    ASSERT_NE(abstract, nullptr);
    // A type with pure virtual methods can be registered and found. Creating it gives an empty
    // instance, so callers have to test the result.
    EXPECT_FALSE(abstract->CanCreate());
    EXPECT_FALSE(abstract->CreateInstance());
}

TEST(RuntimeTypeTest, SetsTheFirstFieldOfTheNameWithAValueOfItsType) {
    const RuntimeType* square = UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Square");
    ASSERT_NE(square, nullptr);
    RuntimeInstance instance = square->CreateInstance();
    // std::any keeps the exact type it was given, so the cast to int32_t matters: the value has to
    // match the type of the field.
    EXPECT_TRUE(square->SetField(instance, "side", std::any(int32_t{4})));
    EXPECT_TRUE(square->SetField(instance, "colour", std::any("red")));  // a literal for a text field
    // Names are case-sensitive, and an unknown name answers false instead of throwing.
    EXPECT_FALSE(square->SetField(instance, "Side", std::any(int32_t{9})));
    EXPECT_EQ(instance.As<Square>()->side, 4);
    EXPECT_EQ(instance.As<Square>()->colour, "red");

    // A value of the wrong type throws and is not converted, even though the text would read as a
    // number.
    EXPECT_THROW(square->SetField(instance, "side", std::any(std::string("4"))), std::invalid_argument);
    const RuntimeType* circle = UsedAssemblies::TryGetType("Tests.Shapes", "Tests::Circle");
    // The Square instance does not belong to Circle, and this is refused before the missing field
    // matters. With a Circle instance the next line gets false for the same name.
    EXPECT_THROW(circle->SetField(instance, "side", std::any(int32_t{1})), std::invalid_argument);
    EXPECT_FALSE(circle->SetField(circle->CreateInstance(), "side", std::any(int32_t{1})));
}

TEST(TypeRegistryTest, ARegisteredNameIsReplacedInPlace) {
    const RuntimeType& first = TypeRegistry::Register("Tests.Replace", RuntimeType::Of<Circle>("Tests::Shape"));
    const RuntimeType& second = TypeRegistry::Register("Tests.Replace", RuntimeType::Of<Square>("Tests::Shape"));
    // The second registration overwrites the entry where it stands, so a reference taken earlier
    // stays valid and now describes Square.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Type(), std::type_index(typeid(Square)));
    EXPECT_EQ(UsedAssemblies::TryGetTypes("Tests.Replace").size(), 1u);
}

}  // namespace
