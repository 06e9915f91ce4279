/*
 * Keeps two shared lists, the roots waiting for layout and the controllers being watched, and
 * turns changes in the second into entries of the first. FramePass compares input hashes, marks
 * the controllers whose hash moved, rebuilds the marked roots and stores the new hashes. Rebuild
 * walks one tree four times; meanwhile the state caches the components of the objects visited and
 * refuses new marks and nested rebuilds. Code that adds a record ensures the frame hook first,
 * because installing it clears both lists.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyFrameHook.h"
#include "engine/core/Ref.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutRebuilderInternal.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

struct Watched {
    Ref<Behaviour> controller;
    uint64_t inputs = 0;  // hash of what the last pass laid out from; 0 = not yet seen
};

struct RebuilderState {
    std::vector<Ref<RectTransform>> marked;
    std::vector<Watched> watched;
    bool rebuilding = false;
    // Calculate and Control hold references into this map while their recursion adds entries;
    // std::unordered_map keeps such references valid across a rehash.
    std::unordered_map<const GameObject*, LayoutRebuilderInternal::LayoutComponents> cache;  // while rebuilding
};

RebuilderState& S() {
    static RebuilderState state;
    return state;
}

bool ActiveBehaviour(const Component* c) {
    auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->IsActiveAndEnabled();
}

bool HasActiveGroup(const RectTransform* rect) {
    LayoutRebuilderInternal::LayoutComponents local;
    return LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local).hasGroup;
}
bool HasActiveController(const RectTransform* rect) {
    LayoutRebuilderInternal::LayoutComponents local;
    return !LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local).controllers.empty();
}

// Counts the objects above rect, 0 for one without a parent; RebuildMarked sorts by it.
int Depth(const RectTransform* rect) {
    int depth = 0;
    for (GameObject* go = rect->gameObject()->Parent(); go; go = go->Parent()) ++depth;
    return depth;
}

// Calculate and Control recurse through here, so skipping a child that is inactive or has no
// RectTransform also skips what lies below it.
template <class F>
void ForEachLaidOutChild(RectTransform* rect, F&& fn) {
    GameObject* go = rect->gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        if (!child->ActiveInHierarchy()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) fn(rt);
    }
}

template <class F>
void Calculate(RectTransform* rect, F&& step) {
    LayoutRebuilderInternal::LayoutComponents local;
    const auto& own = LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local);
    // A subtree without elements or groups here is not this layout's: its own controllers are roots of their own.
    if (own.elements.empty() && !own.hasGroup) return;
    // Children go first, so a group's own step can sum sizes its children have just calculated.
    ForEachLaidOutChild(rect, [&](RectTransform* child) { Calculate(child, step); });
    for (auto* e : own.elements) step(*e);
}

template <class F>
void Control(RectTransform* rect, F&& step) {
    LayoutRebuilderInternal::LayoutComponents local;
    const auto& controllers = LayoutRebuilderInternal::ComponentsOf(rect->gameObject(), local).controllers;
    if (controllers.empty()) return;
    // Self controllers go first, so the object's own size is set before the other controllers
    // place children in it; the children follow last, inside the rectangles they were given.
    for (auto* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) step(*c);
    for (auto* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) step(*c);
    ForEachLaidOutChild(rect, [&](RectTransform* child) { Control(child, step); });
}

}  // namespace

void LayoutRebuilder::Rebuild(RectTransform* root) {
    auto& s = S();
    ENGINE_ASSERT(!s.rebuilding, "a layout rebuild started inside another");
    if (s.rebuilding || !root || !root->IsAlive() || !root->gameObject()->ActiveInHierarchy()) return;
    {
        // Ends the rebuild even when a layout step throws, so later layouts still run.
        struct Rebuilding {
            RebuilderState& s;
            explicit Rebuilding(RebuilderState& state) : s(state) { s.rebuilding = true; }
            ~Rebuilding() {
                s.rebuilding = false;
                s.cache.clear();
            }
        } rebuilding(s);
        // Declared after rebuilding and so destroyed before it: the suspension ends while marks
        // are still ignored.
        RectTransform::RefreshSuspension suspended;  // one Refresh of the tree at the end instead of one per set
        Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
        Control(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
        // Heights come after horizontal placement, so an element can derive its height from the
        // width it was just given, as wrapped text does.
        Calculate(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
        Control(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
    }
    root->Refresh();
}

namespace {

// Folds the bytes in one by one, xor then multiply (the FNV-1a scheme), so order counts: the same
// two children swapped change the hash. A value passed whole must have no padding bytes, or equal
// values could hash differently.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}
void Mix(uint64_t& h, const Vector2& v) { Mix(h, &v, sizeof v); }

// What a controller's layout depends on beyond the layout elements (which mark themselves): its own and its
// parent's size, and its children with their order, activity, size and scale.
uint64_t Inputs(Behaviour* controller) {
    auto* rect = controller->GetComponent<RectTransform>();
    uint64_t h = 14695981039346656037ull;
    if (!rect) return h;
    Mix(h, rect->Rect().Size());
    if (auto* parent = rect->ParentRectTransform()) Mix(h, parent->Rect().Size());
    GameObject* go = rect->gameObject();
    for (size_t i = 0; i < go->ChildCount(); ++i) {
        GameObject* child = go->Child(i);
        const void* id = child;
        Mix(h, &id, sizeof id);
        // FramePass hashes active controllers, so the child's own flag is enough to tell whether
        // it is active in the hierarchy.
        bool active = child->ActiveSelf();
        Mix(h, &active, sizeof active);
        if (auto* rt = child->GetComponent<RectTransform>()) {
            Mix(h, rt->SizeDelta());
            Mix(h, rt->AnchorMin());
            Mix(h, rt->AnchorMax());
            Vector3 scale = child->transform()->LocalScale();
            Mix(h, &scale, sizeof scale);
        }
    }
    // Zero is reserved for records not yet seen, so a newly tracked controller differs on its
    // first comparison.
    return h == 0 ? 1 : h;
}

void FramePass() {
    auto& s = S();
    // Dropping the destroyed controllers first lets the loop below use the pointer without a null
    // check.
    std::erase_if(s.watched, [](const Watched& w) { return !w.controller; });
    for (auto& w : s.watched) {
        Behaviour* c = w.controller.Get();
        if (!c->IsActiveAndEnabled()) continue;
        if (Inputs(c) != w.inputs) LayoutRebuilder::MarkLayoutForRebuild(c->GetComponent<RectTransform>());
    }
    if (s.marked.empty()) return;
    LayoutRebuilder::RebuildMarked();
    // Hashed again after the rebuild, since the layout itself changes sizes: if a group shrinks a
    // child from 100 to 80, the hash with 80 is stored, and the next pass does not take that
    // result for a new change. The null check covers controllers destroyed during the rebuild.
    for (auto& w : s.watched)
        if (Behaviour* c = w.controller.Get(); c && c->IsActiveAndEnabled()) w.inputs = Inputs(c);
}

}  // namespace

void LayoutRebuilder::EnsureLayoutPass() {
    static LazyFrameHook hook{FramePhase::PostLateUpdate, kFrameHookOrder, FramePass};
    if (!hook.Ensure()) return;
    // After a reset the old records point at destroyed objects only.
    auto& s = S();
    s.marked.clear();
    s.watched.clear();
    s.rebuilding = false;
}

bool LayoutRebuilder::IsRebuilding() { return S().rebuilding; }

// Climbs while the parent is active and has an active group. For a label in a row group inside a
// column group the root is the column; a plain RectTransform between row and column would stop the
// climb at the row.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->IsAlive() || !rect->gameObject()) return;
    EnsureLayoutPass();
    auto& s = S();
    if (s.rebuilding) return;
    RectTransform* root = rect;
    for (RectTransform* parent = rect->ParentRectTransform(); parent; parent = parent->ParentRectTransform()) {
        if (!parent->gameObject()->ActiveInHierarchy() || !HasActiveGroup(parent)) break;
        root = parent;
    }
    // With a group above, rect itself may be inactive: a child just switched off still marks the
    // group that must close the gap. Without one, rect has to be active and have a controller of
    // its own.
    if (root == rect && (!rect->gameObject()->ActiveInHierarchy() || !HasActiveController(rect))) return;
    for (auto& m : s.marked)
        if (m.Get() == root) return;
    s.marked.emplace_back(root);
}

// Returns quietly during a rebuild, before the assertion in Rebuild. An existing mark stays, so
// the next pass lays out that root again.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (S().rebuilding) return;
    Rebuild(rect);
}

void LayoutRebuilder::RebuildMarked() {
    auto& s = S();
    if (s.rebuilding) return;
    std::vector<std::pair<int, RectTransform*>> roots;
    for (auto& m : s.marked)
        if (RectTransform* rt = m.Get()) roots.emplace_back(Depth(rt), rt);
    // Cleared before the rebuilds, so a mark made between two of them is kept for the next pass.
    s.marked.clear();
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Weak spots are avoided by holding Refs here: laying out one root may destroy a later one,
    // whose Ref then gives null and is skipped.
    std::vector<Ref<RectTransform>> order;
    for (auto& [depth, rt] : roots) order.emplace_back(rt);
    for (auto& ref : order)
        if (RectTransform* rt = ref.Get()) Rebuild(rt);
}

namespace LayoutRebuilderInternal {

void CollectComponents(const GameObject* go, LayoutComponents& out) {
    out.elements.clear();
    out.controllers.clear();
    out.hasGroup = false;
    for (auto& c : go->Components()) {
        if (!c->IsAlive() || !ActiveBehaviour(c.get())) continue;
        // One component can enter both lists, as a LayoutGroup does: it reports sizes and also
        // places children.
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) out.elements.push_back(e);
        if (auto* l = dynamic_cast<ILayoutController*>(c.get())) {
            out.controllers.push_back(l);
            out.hasGroup = out.hasGroup || dynamic_cast<ILayoutGroup*>(l);
        }
    }
}

const LayoutComponents* CachedComponentsOf(const GameObject* go) {
    auto& s = S();
    if (!s.rebuilding) return nullptr;
    // An object without layout components gets an entry too, with empty lists, so it is not
    // searched again in this rebuild.
    auto [it, added] = s.cache.try_emplace(go);
    if (added) CollectComponents(go, it->second);
    return &it->second;
}

// Tracking a controller twice keeps its first record and stored hash.
void Track(Behaviour* controller) {
    LayoutRebuilder::EnsureLayoutPass();
    auto& watched = S().watched;
    for (auto& w : watched)
        if (w.controller.Get() == controller) return;
    watched.push_back({Ref<Behaviour>(controller), 0});
}

void Untrack(Behaviour* controller) {
    std::erase_if(S().watched,
                  [controller](const Watched& w) { return !w.controller || w.controller.Get() == controller; });
}

}  // namespace LayoutRebuilderInternal
}  // namespace Engine
