/*
 * Drives the ordered-views manager through small scripts and compares two results: the exact
 * sequence of calls the views heard and the orders left in the chain. The views write to one
 * shared log, so the order of calls between different views is checked as well as their content.
 * The manager's state is static, which is why the list is reset around each script and by the
 * fixture around each test. Separate tests cover the log messages, automatic orders, the two kinds
 * of refresh, the upper limit of the order and the full-screen-ad flag.
 */
#include "tavro/core/gui/OrderedViewsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tavro/core/gui/OrderedViewsFixture.h"

namespace {

using Engine::LogLevel;
using Tavro::IOrderedView;
using Tavro::OrderedViewsManager;
using Tavro::ADS::Core::AdsInterop;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// A view that logs each call as its name and the new state, then runs an optional hook. It keeps a
// reference to the log, so the log must outlive it.
class RecordingView : public IOrderedView {
public:
    RecordingView(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void OnVisibilityChanged(bool visible) override {
        log_.push_back(name_ + (visible ? ":shown" : ":hidden"));
        // The hook runs after the line is logged, so a hook that throws or changes the list still
        // leaves its own call on record, ahead of any calls it causes.
        if (onCall) onCall(visible);
    }
    std::function<void(bool)> onCall;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Named views and the calls they heard, in order.
struct Views {
    // Declared before the views that refer to it, so it is destroyed after them.
    std::vector<std::string> log;
    std::map<std::string, std::unique_ptr<RecordingView>> views;

    // Creates a view the first time its name is used and returns the same one from then on. After
    // Drop the name stands for a new object, which the manager has not seen.
    RecordingView* operator[](const std::string& name) {
        auto& v = views[name];
        if (!v) v = std::make_unique<RecordingView>(name, log);
        return v.get();
    }
    void Add(const std::string& name, int32_t order) { OrderedViewsManager::AddView((*this)[name], order); }
    // A name not used before gets a fresh, unregistered view here. Scripts use that to make the
    // manager walk its list without removing anything they added.
    void Remove(const std::string& name) { OrderedViewsManager::RemoveView((*this)[name]); }
    // Gone without RemoveView.
    void Drop(const std::string& name) { views.erase(name); }
    // Puts a divider in the log, so a script can prove before or after which step a call came.
    void Mark(const std::string& text) { log.push_back(text); }
};

// The orders from the top down.
std::vector<int32_t> Chain() {
    std::vector<int32_t> orders;
    for (auto* node = OrderedViewsManager::topNode(); node; node = node->down()) orders.push_back(node->Order());
    return orders;
}

// heard is the complete log, marks included, so an extra or repeated call fails the script just as
// a missing one does. chain is what remains registered, from the top down.
struct Script {
    const char* name;
    std::function<void(Views&)> run;
    std::vector<std::string> heard;
    std::vector<int32_t> chain;
};

class OrderedViewsManagerTest : public TavroTests::OrderedViewsTest {};

TEST_F(OrderedViewsManagerTest, OnlyTheHighestOrderIsShown) {
    const std::vector<Script> scripts = {
        {"banner alone, then a dialogue one above it, then the dialogue gone",
         [](Views& v) {
             v.Add("banner", kMin);
             v.Add("dialogue", 0);
             v.Mark("added");
             v.Remove("dialogue");
         },
         {"banner:shown", "dialogue:shown", "banner:hidden", "added", "banner:shown"},
         {kMin}},
        {"equal explicit orders are all shown, the newest on top",
         [](Views& v) {
             v.Add("a", 5);
             v.Add("b", 5);
             v.Add("c", 5);
         },
         {"a:shown", "b:shown", "c:shown"},
         {5, 5, 5}},
        {"a lower view is hidden at once, forced, and shown when the top goes",
         [](Views& v) {
             v.Add("top", 7);
             // The newcomer is told it is hidden even though it was never shown, so a view cannot
             // stay visible merely because nobody told it otherwise.
             v.Add("low", 2);
             v.Mark("added");
             v.Remove("top");
         },
         {"top:shown", "low:hidden", "added", "low:shown"},
         {2}},
        {"descending orders keep their sequence and only the first shows",
         [](Views& v) {
             v.Add("a", 10);
             v.Add("b", 5);
             v.Add("c", 3);
             v.Add("d", 1);
         },
         {"a:shown", "b:hidden", "c:hidden", "d:hidden"},
         {10, 5, 3, 1}},
        {"re-adding with 0 keeps a top view in place and moves a lower one above the top",
         [](Views& v) {
             v.Add("a", 10);
             v.Add("b", 5);
             // Order 0 asks for a place at the top and is not stored as zero. a already leads with
             // 10, so it keeps that order and hears nothing; b, at 5, moves to 10 + 1 = 11, is
             // shown, and a is hidden.
             v.Add("a", 0);
             v.Mark("again");
             v.Add("b", 0);
         },
         {"a:shown", "b:hidden", "again", "b:shown", "a:hidden"},
         {11, 10}},
        {"global visibility hides everything once and shows the top group again",
         [](Views& v) {
             v.Add("a", 5);
             v.Add("b", 3);
             OrderedViewsManager::SetVisibility(false);
             // The repeated call must add nothing to the log. b is not told either time, because
             // it was hidden from the start.
             OrderedViewsManager::SetVisibility(false);
             v.Mark("off");
             OrderedViewsManager::SetVisibility(true);
         },
         {"a:shown", "b:hidden", "a:hidden", "off", "a:shown"},
         {5, 3}},
        {"a top view gone without RemoveView is dropped on the next walk and the next group shows",
         [](Views& v) {
             v.Add("a", 5);
             v.Add("b", 3);
             v.Drop("a");
             // Removing an unknown view starts the walk that discovers a is gone; b then leads and
             // is shown.
             v.Remove("never added");
         },
         {"a:shown", "b:hidden", "b:shown"},
         {3}},
        {"removing a view that is not registered changes nothing",
         [](Views& v) {
             v.Add("a", 5);
             v.Remove("b");
         },
         {"a:shown"},
         {5}},
        {"a view that throws is unregistered and the walk goes on",
         [](Views& v) {
             v.Add("b", 3);
             // The hook is set before the view is added, so the very first call throws. a is
             // dropped during that same walk and b leads again, which is why b never hears that it
             // is hidden.
             v["a"]->onCall = [](bool) { throw std::runtime_error("broken"); };
             v.Add("a", 5);
         },
         {"b:shown", "a:shown"},
         {3}},
        {"a view may unregister itself from its callback",
         [](Views& v) {
             v.Add("a", 3);
             // Adding b hides a, and a removes itself while the manager is still walking. Removing
             // b afterwards leaves nobody to show, so the chain ends empty.
             v["a"]->onCall = [&v](bool visible) {
                 if (!visible) v.Remove("a");
             };
             v.Add("b", 5);
             v.Remove("b");
         },
         {"a:shown", "b:shown", "a:hidden"},
         {}},
        {"a view may register another from its callback",
         [](Views& v) {
             // b is added at 9 from inside the call that shows a, so a nested change runs before
             // the outer one ends. The hook ignores false, so hiding a does not add b again.
             v["a"]->onCall = [&v](bool visible) {
                 if (visible) v.Add("b", 9);
             };
             v.Add("a", 5);
         },
         {"a:shown", "b:shown", "a:hidden"},
         {9, 5}},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.name);
        OrderedViewsManager::ResetForTests();
        Views views;
        script.run(views);
        EXPECT_EQ(views.log, script.heard);
        EXPECT_EQ(Chain(), script.chain);
        // Runs while the local views still exist, since they are deleted at the end of each pass.
        OrderedViewsManager::ResetForTests();
    }
}

TEST_F(OrderedViewsManagerTest, LogLines) {
    Views v;
    v.Add("top", 7);
    v.Add("low", 2);
    EXPECT_TRUE(Log().Contains(LogLevel::Info,
                               "Ordered Views: You added new View with low order and call hide.\nYour order: 2 < "
                               "top order: 7 of "));
    // Just the end of the type name is checked, because how an unnamed namespace is spelled before
    // it depends on the compiler.
    EXPECT_TRUE(Log().Contains(LogLevel::Info, "::RecordingView"));
    v.Drop("top");
    // This removal makes the manager walk the list and come upon the dropped top, which is what
    // writes the warning.
    v.Remove("low");
    EXPECT_TRUE(Log().Contains(LogLevel::Warning,
                               "Ordered Views: The view with order 7 was removed from memory before "
                               "`this.RemoveView()` was called.\nPlease check if you forgot to call "
                               "`this.RemoveView()` in the view's life cycle."));
    OrderedViewsManager::AddView(nullptr, 1);
    OrderedViewsManager::RemoveView(nullptr);
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Ordered Views: You trying add is NULL"));
    EXPECT_TRUE(Log().Contains(LogLevel::Error, "Ordered Views: You trying remove is NULL view"));
    v["bad"]->onCall = [](bool) { throw std::runtime_error("broken"); };
    v.Add("bad", 1);
    EXPECT_TRUE(Log().Contains(LogLevel::Exception, "Ordered View "));
    // Nothing is left: "top" was dropped as dead, "low" was removed, and "bad" was unregistered
    // when it threw.
    EXPECT_EQ(OrderedViewsManager::topNode(), nullptr);
}

TEST_F(OrderedViewsManagerTest, NextOrderAndAnyVisibility) {
    // An empty list starts at 1. The view added with 0 below therefore gets order 1, and the next
    // one would get 2.
    EXPECT_EQ(OrderedViewsManager::GetNextOrder(), 1);
    EXPECT_FALSE(OrderedViewsManager::IsVisibilityAny());
    Views v;
    v.Add("a", 0);
    EXPECT_EQ(Chain(), (std::vector<int32_t>{1}));
    EXPECT_EQ(OrderedViewsManager::GetNextOrder(), 2);
    EXPECT_TRUE(OrderedViewsManager::IsVisibilityAny());
    EXPECT_EQ(OrderedViewsManager::lowestNode(), OrderedViewsManager::topNode());
    v["b"]->AddView(7);  // the view's own forms
    EXPECT_EQ(Chain(), (std::vector<int32_t>{7, 1}));
    EXPECT_EQ(OrderedViewsManager::lowestNode()->up(), OrderedViewsManager::topNode());
    v["b"]->RemoveView();
    EXPECT_EQ(Chain(), (std::vector<int32_t>{1}));
    OrderedViewsManager::SetVisibility(false);
    // The view at order 1 is still registered; the answer depends on what is showing, not on
    // whether the list has entries.
    EXPECT_FALSE(OrderedViewsManager::IsVisibilityAny());
}

// The deleted view sits in the third group. Refresh(true) looks at 5 and 3 and leaves the 1 in the
// chain, while Refresh(false) goes all the way down and drops it. The single warning shows that
// the first refresh did not notice it.
TEST_F(OrderedViewsManagerTest, SimpleRefreshWalksTheTopGroupAndTheGroupBelowOnly) {
    Views v;
    v.Add("a", 5);
    v.Add("b", 3);
    v.Add("c", 1);
    v.Drop("c");
    OrderedViewsManager::Refresh(true);
    EXPECT_EQ(Chain(), (std::vector<int32_t>{5, 3, 1}));
    OrderedViewsManager::Refresh(false);
    EXPECT_EQ(Chain(), (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(Log().Count(LogLevel::Warning), 1u);
}

// One above the largest int32_t would overflow, so the next order stays at that value. b then ties
// with a instead of passing it: both are shown, a is never hidden, and adding b with 0 again
// changes nothing.
TEST_F(OrderedViewsManagerTest, OneAboveTheLargestOrderStaysAtTheLimit) {
    Views v;
    v.Add("a", kMax);
    EXPECT_EQ(OrderedViewsManager::GetNextOrder(), kMax);
    v.Add("b", 0);
    v.Mark("again");
    v.Add("b", 0);
    EXPECT_EQ(v.log, (std::vector<std::string>{"a:shown", "b:shown", "again"}));
    EXPECT_EQ(Chain(), (std::vector<int32_t>{kMax, kMax}));
}

TEST_F(OrderedViewsManagerTest, FullScreenAdHidesEveryViewWhileItIsUp) {
    Views v;
    v.Add("a", 5);
    v.Add("b", 3);
    AdsInterop::SetIsFullscreenAdVisible(true);
    AdsInterop::SetIsFullscreenAdVisible(true);
    v.Mark("ad up");
    // Added at the leading order while the ad is up, c hears nothing until the ad goes. It is then
    // shown before a, since the newer of two equal orders lies on top; b is below them and hears
    // nothing more.
    v.Add("c", 5);
    v.Mark("added");
    AdsInterop::SetIsFullscreenAdVisible(false);
    AdsInterop::SetIsFullscreenAdVisible(false);
    EXPECT_EQ(v.log, (std::vector<std::string>{"a:shown", "b:hidden", "a:hidden", "ad up", "added", "c:shown",
                                               "a:shown"}));
}

TEST_F(OrderedViewsManagerTest, AdAlreadyUpAtFirstUseKeepsViewsHidden) {
    AdsInterop::SetIsFullscreenAdVisible(true);
    // The flag is raised before the reset, so the manager has to pick up the ad's state when it
    // starts and cannot rely on being told of a change.
    OrderedViewsManager::ResetForTests();  // as at first use
    Views v;
    v.Add("a", 5);
    EXPECT_FALSE(OrderedViewsManager::IsVisibilityAny());
    v.Mark("added");
    AdsInterop::SetIsFullscreenAdVisible(false);
    EXPECT_EQ(v.log, (std::vector<std::string>{"added", "a:shown"}));
}

}  // namespace
