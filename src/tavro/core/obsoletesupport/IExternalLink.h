#pragma once

namespace Tavro {

// A marker for external links; it has no operations of its own.
class IExternalLink {
public:
    virtual ~IExternalLink() = default;
};

// A view that shows an external link.
class IExternalLinkView {
public:
    virtual ~IExternalLinkView() = default;
    virtual bool IsStatic() const = 0;
    virtual void Show(bool visible) = 0;
};

}  // namespace Tavro
