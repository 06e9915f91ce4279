#pragma once

namespace Engine {

// What a component tells the layout pass about the size it wants. -1 means "no opinion" for minimum and
// preferred sizes; flexible sizes are weights (0: takes no extra space).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    // Called before the sizes are read, horizontal first; text measures itself here.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    // Among several elements on one object the highest priority answers each size it has an opinion on.
    virtual int LayoutPriority() const { return 0; }
};

// A component the layout pass lets set rectangles: all horizontal steps of a tree run before its vertical ones.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Places and sizes the children of its object.
class ILayoutGroup : public ILayoutController {};

// Sizes its own object; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// An object whose component says so is left out by its parent's layout group.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

}  // namespace Engine
