/*
 * Separates a ride script into steering goals, tap goals and the text left for the input replay.
 * Each line is judged by its second word, and goals are checked here while other lines pass
 * through unread. Everything is collected in a local script and moved to the output only at the
 * end, so an error leaves the caller's script untouched.
 */
#include "content/ride/RideScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace Content::Ride {

bool RideScript::Parse(std::string_view text, RideScript& out, std::string& error) {
    RideScript script;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        double time = 0;
        std::string verb;
        // A line without a leading number and a verb, such as a blank or a comment, also goes to
        // the replay, in full.
        if (!(words >> time >> verb) || (verb != "follow" && verb != "tap")) {
            script.replayText += line + "\n";
            continue;
        }
        script.replayText += "\n";
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (!std::isfinite(time) || time < 0) return fail("the time must be a number of seconds, not negative");
        std::string argument, extra;
        if (verb == "tap") {
            if (!(words >> argument)) return fail("tap needs a button's object name");
            if (words >> extra) return fail("unexpected '" + extra + "'");
            script.taps.push_back({time, argument});
            continue;
        }
        if (!(words >> argument)) return fail("follow needs an offset in metres or 'off'");
        Follow goal{time, std::nullopt, {}};
        if (argument == "off") {
            if (words >> extra) return fail("unexpected '" + extra + "'");
        } else {
            // Reads every remaining word as a lane, so "5 follow -2 2" gives lanes -2 and 2 with
            // -2 as the starting offset.
            do {
                std::istringstream in(argument);
                float offset = 0;
                char rest = 0;
                // Reading one more character rejects trailing text, so "1.5m" fails instead of
                // passing as 1.5.
                if (!(in >> offset) || (in >> rest) || !std::isfinite(offset))
                    return fail("follow needs an offset in metres or 'off', not '" + argument + "'");
                goal.lanes.push_back(offset);
            } while (words >> argument);
            goal.offset = goal.lanes.front();
        }
        script.follow.push_back(goal);
    }
    // The stable sort keeps goals with equal times in script order.
    std::stable_sort(script.follow.begin(), script.follow.end(),
                     [](const Follow& a, const Follow& b) { return a.time < b.time; });
    std::stable_sort(script.taps.begin(), script.taps.end(),
                     [](const Tap& a, const Tap& b) { return a.time < b.time; });
    out = std::move(script);
    return true;
}

}  // namespace Content::Ride
