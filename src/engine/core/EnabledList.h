#pragma once
#include <algorithm>
#include <vector>

namespace Engine {

// The enabled components of one kind, in the order they were enabled: Add from OnEnable, Remove from
// OnDisable and the destructor.
template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    void Remove(T* item) { std::erase(items_, item); }
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace Engine
