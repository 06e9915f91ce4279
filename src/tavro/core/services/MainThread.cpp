#include "tavro/core/services/MainThread.h"

namespace Tavro {
namespace {
// Static initialisation runs on the thread that starts the program.
const std::thread::id s_mainThread = std::this_thread::get_id();
}  // namespace

std::thread::id MainThread::Id() { return s_mainThread; }

}  // namespace Tavro
