#pragma once
#include <string>

#include "engine/core/ScriptableObject.h"

namespace Game::Scripts::Inventory {

// Names an item id in editor data; nothing reads it at run time.
class ItemDescriptor : public Engine::ScriptableObject {
public:
    static constexpr const char* MENU_NAME = "Data/Inventory/Item Descriptor";
    static constexpr const char* DEFAULT_FILE_NAME = "New Item Descriptor";

    std::string m_id;

    template <class V>
    void Fields(V& v) {
        v("m_id", m_id);
    }
};

}  // namespace Game::Scripts::Inventory
