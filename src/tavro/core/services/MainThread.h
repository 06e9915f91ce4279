#pragma once
#include <thread>

namespace Tavro {

// The thread that started the program, which runs the frames.
class MainThread {
public:
    static std::thread::id Id();
    static bool IsCurrent() { return std::this_thread::get_id() == Id(); }
};

}  // namespace Tavro
