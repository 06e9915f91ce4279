#include "tavro/core/AwakeStatic.h"

namespace Tavro {

void AwakeStatic::Done(const std::type_info& /*target*/) {
    if (!enabled) throw SkipAwakeStatic();
}

}  // namespace Tavro
