/*
 * Keeps one process-wide list of page pointers and runs the pages of a kind for the developer
 * menu. Each Call method takes a sorted copy from Pages, then runs every page through Invoke,
 * which turns an exception into a log entry and a false result. The list does not own the pages:
 * they add and remove themselves in their constructor and destructor.
 */
#include "tavro/core/utility/HiddenMenuPages.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <variant>

#include "engine/core/Assert.h"
#include "engine/io/Log.h"
#include "tavro/core/Enums.h"
#include "tavro/core/TypeNames.h"

namespace Tavro::Utility {

namespace {

// Function-local, so static pages may register from any translation unit's initialisation.
std::vector<const HiddenMenuPage*>& Registered() {
    // The first registration builds this list inside a page's constructor, so it is complete
    // before that static page is and is destroyed after it. The page's destructor can therefore
    // still unregister.
    static std::vector<const HiddenMenuPage*> pages;
    return pages;
}

}  // namespace

void HiddenMenuPages::Register(const HiddenMenuPage* page) { Registered().push_back(page); }

void HiddenMenuPages::Unregister(const HiddenMenuPage* page) { std::erase(Registered(), page); }

std::vector<const HiddenMenuPage*> HiddenMenuPages::Pages(HiddenMenuExtension type) {
    // Callers walk this copy, so a page that registers another while running does not invalidate
    // their iteration.
    std::vector<const HiddenMenuPage*> pages;
    for (const auto* page : Registered())
        if (page->Attribute().type == type) pages.push_back(page);
    // Stability keeps registration order among equals: priorities 0, 100, 100 come out as the
    // second, third and first registered.
    std::stable_sort(pages.begin(), pages.end(), [](const HiddenMenuPage* a, const HiddenMenuPage* b) {
        return a->Attribute().priority > b->Attribute().priority;
    });
    return pages;
}

template <class F>
bool HiddenMenuPages::Invoke(const HiddenMenuPage& page, F&& call) {
    // The std::get in each caller's lambda also runs in here, so a wrong function form is logged
    // like any other failure.
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogFailure(page, TypeNames::ShortName(typeid(e)) + " - " + e.what());
    } catch (...) {
        LogFailure(page, "unknown exception");
    }
    return false;
}

void HiddenMenuPages::LogFailure(const HiddenMenuPage& page, const std::string& what) {
    std::string message = "Hidden menu attach ";
    message.append(Enums::ToString(page.Attribute().type))
        .append(" extension failed. Target: ")
        .append(page.FullName());
    Engine::Log::Exception(message, what);
}

void HiddenMenuPages::CallBuildInfo(std::string& builder) {
    for (const auto* page : Pages(HiddenMenuExtension::BuildInfo))
        Invoke(*page, [&] { std::get<HiddenMenuPage::BuildInfoMethod>(page->GetMethod())(builder); });
}

bool HiddenMenuPages::CallControl(const HiddenMenuPage& page, Engine::RectTransform* parent) {
    ENGINE_ASSERT(
        page.Attribute().type == HiddenMenuExtension::Utility || page.Attribute().type == HiddenMenuExtension::GUILine,
        "only Utility and GUILine pages take a parent alone");
    return Invoke(page, [&] { std::get<HiddenMenuPage::ControlMethod>(page.GetMethod())(parent); });
}

void HiddenMenuPages::CallUtility(const std::function<Engine::RectTransform*(int32_t index)>& rowFor) {
    int32_t index = 0;
    // The index advances even when a page fails, so later pages keep their places: three pages get
    // 0, 1 and 2 whatever the second one does.
    for (const auto* page : Pages(HiddenMenuExtension::Utility)) CallControl(*page, rowFor(index++));
}

void HiddenMenuPages::CallGUILine(Engine::RectTransform* parent) {
    for (const auto* page : Pages(HiddenMenuExtension::GUILine)) CallControl(*page, parent);
}

float HiddenMenuPages::CallGUIBlock(Engine::RectTransform* parent, float heightPosition) {
    for (const auto* page : Pages(HiddenMenuExtension::GUIBlock)) {
        Invoke(*page, [&] {
            // The assignment happens only after the block returns. From 0, a block adding 40, one
            // that throws and one adding 30 give 40, 40 and 70.
            heightPosition = std::get<HiddenMenuPage::BlockMethod>(page->GetMethod())(parent, heightPosition);
        });
    }
    return heightPosition;
}

void HiddenMenuPages::CallOnClosed() {
    for (const auto* page : Pages(HiddenMenuExtension::OnClosed))
        Invoke(*page, [&] { std::get<HiddenMenuPage::ClosedMethod>(page->GetMethod())(); });
}

}  // namespace Tavro::Utility
