#include "engine/core/Object.h"

#include <atomic>

namespace Engine {
namespace {
std::atomic<int32_t> g_nextInstanceId{1};
}

Object::Object() : life_(std::make_shared<ObjectLife>()), instanceId_(g_nextInstanceId.fetch_add(1)) {}

Object::~Object() { life_->alive = false; }

}  // namespace Engine
