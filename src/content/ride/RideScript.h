#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Content::Ride {

// A ride's input: the lines of an InputReplay text, plus goals for the rider's hands
//   <seconds> follow <offset>     steer along the road, offset metres right of the path (left when negative)
//   <seconds> follow <o1> <o2>... the same in lanes at those offsets, moving to the one clear farthest ahead when
//                                 traffic is ahead in its own, and braking when every one is blocked near
//   <seconds> follow off          stop steering (the replay's axis values steer again)
//   <seconds> tap <object>        from then on, once a button of that name shows and takes input, touch its
//                                 middle for one frame
// Times are seconds since the ride started.
struct RideScript {
    struct Follow {
        double time = 0;
        std::optional<float> offset;  // none: off; else the first lane
        std::vector<float> lanes;     // every lane offset given, the first included
    };
    struct Tap {
        double time = 0;
        std::string target;  // the button's object name
    };
    std::string replayText;  // the replay's lines; goal lines are left blank so line numbers hold
    std::vector<Follow> follow;
    std::vector<Tap> taps;  // in time order

    // False with error "line N: why" on the first bad goal line; replay lines are checked by InputReplay.
    static bool Parse(std::string_view text, RideScript& out, std::string& error);
};

}  // namespace Content::Ride
