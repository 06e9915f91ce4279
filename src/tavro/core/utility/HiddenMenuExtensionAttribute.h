#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "tavro/core/utility/HiddenMenuExtension.h"

namespace Engine {
class RectTransform;
}

namespace Tavro::Utility {

// What makes a function a developer-menu page: its kind and, within the kind, its place (higher runs first).
// `{.type = HiddenMenuExtension::Utility, .priority = 100}`.
struct HiddenMenuExtensionAttribute {
    HiddenMenuExtension type = HiddenMenuExtension::BuildInfo;
    int32_t priority = 0;
};

// A developer-menu page, registered for as long as this object lives. Pages are static objects, usually private
// static members of the class whose private function they register:
//   const HiddenMenuPage Foo::s_page({.type = HiddenMenuExtension::Utility}, "Ns::Foo::AddPage", &Foo::AddPage);
// The function's form follows the kind: BuildInfo takes the text builder, Utility and GUILine the parent,
// GUIBlock the parent and the height position and returns the next one, OnClosed nothing.
class HiddenMenuPage {
public:
    using BuildInfoMethod = std::function<void(std::string& builder)>;
    using ControlMethod = std::function<void(Engine::RectTransform* parent)>;
    using BlockMethod = std::function<float(Engine::RectTransform* parent, float heightPosition)>;
    using ClosedMethod = std::function<void()>;
    using Method = std::variant<BuildInfoMethod, ControlMethod, BlockMethod, ClosedMethod>;

    // fullName names the page in failure reports.
    HiddenMenuPage(HiddenMenuExtensionAttribute attribute, std::string fullName, Method method);
    ~HiddenMenuPage();
    HiddenMenuPage(const HiddenMenuPage&) = delete;
    HiddenMenuPage& operator=(const HiddenMenuPage&) = delete;

    const HiddenMenuExtensionAttribute& Attribute() const { return attribute_; }
    const std::string& FullName() const { return fullName_; }
    const Method& GetMethod() const { return method_; }

    // Whether the function's form is the one the kind calls.
    static bool FitsKind(HiddenMenuExtension type, const Method& method);

private:
    HiddenMenuExtensionAttribute attribute_;
    std::string fullName_;
    Method method_;
    bool registered_ = false;
};

}  // namespace Tavro::Utility
