/*
 * Checks how a game object that registers itself as an ordered view stays in step with the
 * manager's list. The fixture puts a plain banner at the lowest possible order, so whatever
 * happens to the panel under test shows up in the banner too: it is hidden while the panel is on
 * top and shown again once the panel has left. Panels are built with handlers that write to a
 * shared list of events, and the tests compare that list, the panel's active state and the
 * manager's chain after switching, covering or destroying the object.
 */
#include "tavro/core/gui/OrderedGameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tavro/core/gui/OrderedViewsFixture.h"

namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Tavro::IOrderedView;
using Tavro::OrderedGameObject;
using Tavro::OrderedViewsManager;

// Remembers the last visibility it was told. Because it starts as false, a banner that was never
// called looks the same as a hidden one.
class Banner : public IOrderedView {
public:
    void OnVisibilityChanged(bool visible) override { shown = visible; }
    bool shown = false;
};

// An engine object that never unregisters.
class ForgetfulView : public Engine::Behaviour, public IOrderedView {
public:
    void OnVisibilityChanged(bool) override {}
};

class OrderedGameObjectTest : public TavroTests::OrderedViewsTest {
protected:
    void SetUp() override {
        OrderedViewsTest::SetUp();
        Runner();
        EnterScene("Level");
        OrderedViewsManager::AddView(&banner, std::numeric_limits<int32_t>::min());
    }
    // Built inactive and switched on, as a scene object is.
    OrderedGameObject* MakePanel(int32_t order) {
        auto* go = GameObject::Create("Panel");
        // The object is switched off before the component is added, so order and both handlers are
        // in place by the time the last SetActive enables it. Enabled earlier, it would register
        // without the order given here and its first event would go unrecorded.
        go->SetActive(false);
        auto* panel = go->AddComponent<OrderedGameObject>();
        panel->order = order;
        panel->OnShown += [this] { events.push_back("shown"); };
        panel->OnHide += [this] { events.push_back("hide"); };
        go->SetActive(true);
        return panel;
    }
    // Walks the chain from the top down and compares through the node, so a view counts as
    // registered even while it is hidden.
    static bool Registered(const IOrderedView* view) {
        for (auto* node = OrderedViewsManager::topNode(); node; node = node->down())
            if (node->Equals(view)) return true;
        return false;
    }

public:
    Banner banner;
    // Has to be public: the case lambdas reach it through an OrderedGameObjectTest reference, and
    // a derived test class has no protected access through a reference to its base.
    Banner dialogue;
    std::vector<std::string> events;
};

TEST_F(OrderedGameObjectTest, EnablingRegistersAndShowsItAboveTheBanner) {
    OrderedGameObject* panel = MakePanel(5);
    EXPECT_TRUE(Registered(panel));
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    EXPECT_FALSE(banner.shown);
    EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
}

// Each script ends with other code switching the panel off: it must leave the list and the banner show again.
TEST_F(OrderedGameObjectTest, OtherCodeSwitchingItOffUnregistersItAfterTheManagersOwnSwitching) {
    struct Case {
        const char* name;
        std::function<void(OrderedGameObjectTest&, OrderedGameObject*)> before;
        // What the panel itself reports over the whole case. The final switch-off adds no "hide",
        // which is why the first case expects "shown" alone.
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"shown while it was already on", [](OrderedGameObjectTest&, OrderedGameObject*) {}, {"shown"}},
        {"hidden by a higher view and shown again",
         [](OrderedGameObjectTest& t, OrderedGameObject* panel) {
             OrderedViewsManager::AddView(&t.dialogue, 9);
             EXPECT_FALSE(panel->gameObject()->ActiveSelf());
             OrderedViewsManager::RemoveView(&t.dialogue);
             EXPECT_TRUE(panel->gameObject()->ActiveSelf());
         },
         {"shown", "hide", "shown"}},
        {"switched on by other code while hidden, then shown while already on",
         [](OrderedGameObjectTest& t, OrderedGameObject* panel) {
             OrderedViewsManager::AddView(&t.dialogue, 9);
             // The panel is already on when the dialogue's removal shows it, yet the two steps
             // together may add just one "shown".
             panel->gameObject()->SetActive(true);
             OrderedViewsManager::RemoveView(&t.dialogue);
         },
         {"shown", "hide", "shown"}},
        {"hidden and shown by a full-screen ad",
         [](OrderedGameObjectTest&, OrderedGameObject*) {
             Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(true);
             Tavro::ADS::Core::AdsInterop::SetIsFullscreenAdVisible(false);
         },
         {"shown", "hide", "shown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture and one event list, so each pass starts it afresh and
        // destroys its panel at the end.
        events.clear();
        OrderedGameObject* panel = MakePanel(5);
        c.before(*this, panel);
        // Whatever switching the manager did in the script, the flag must be down again before
        // other code switches the panel off.
        EXPECT_FALSE(panel->ignoreNext);
        panel->gameObject()->SetActive(false);
        EXPECT_FALSE(Registered(panel));
        EXPECT_TRUE(banner.shown);
        EXPECT_EQ(events, c.events);
        GameObject::DestroyImmediate(panel->gameObject());
    }
}

// With the dialogue at 9 on top, a panel enabled at 5 is switched off again during its own
// enabling. Its first event is therefore "hide", with no "shown" before it, and it must keep its
// place in the list to come back when the dialogue goes.
TEST_F(OrderedGameObjectTest, HiddenWhenEnabledBelowTheTopAndStaysRegistered) {
    OrderedViewsManager::AddView(&dialogue, 9);
    OrderedGameObject* panel = MakePanel(5);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    EXPECT_TRUE(Registered(panel));
    EXPECT_FALSE(panel->ignoreNext);
    OrderedViewsManager::RemoveView(&dialogue);
    EXPECT_TRUE(panel->gameObject()->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"hide", "shown"}));
}

TEST_F(OrderedGameObjectTest, DestroyingItUnregistersIt) {
    OrderedGameObject* panel = MakePanel(5);
    GameObject::DestroyImmediate(panel->gameObject());
    EXPECT_TRUE(banner.shown);
    EXPECT_EQ(OrderedViewsManager::topNode()->value(), &banner);
    // No warning means that the panel took itself off the list, and was not found dead by the
    // manager on a later walk.
    EXPECT_EQ(Log().Count(LogLevel::Warning), 0u);
}

TEST_F(OrderedGameObjectTest, DestroyedEngineViewLeftRegisteredIsDroppedWithAWarning) {
    auto* view = GameObject::Create("Forgetful")->AddComponent<ForgetfulView>();
    OrderedViewsManager::AddView(view, 3);
    EXPECT_FALSE(banner.shown);
    GameObject::DestroyImmediate(view->gameObject());
    // The dialogue was never registered; the call is made for the walk it sets off, which finds
    // the destroyed view at order 3, drops it and lets the banner show.
    OrderedViewsManager::RemoveView(&dialogue);
    EXPECT_TRUE(banner.shown);
    EXPECT_TRUE(Log().Contains(LogLevel::Warning, "Ordered Views: The view with order 3 was removed from memory"));
}

}  // namespace
