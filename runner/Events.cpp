#include "runner/Events.h"

namespace runner {

bool isEventCheck(const std::string& what) {
    return what == "screen" || what == "sound" || what == "stopped" || what == "music" || what == "url" ||
           what == "particles" || what == "host" || what == "animation";
}

namespace {
// The animation of a track event's details, "track 0 NAME" or "track 0 NAME loop".
bool detailsName(const std::string& extra, const std::string& name) {
    const std::size_t start = extra.find(' ', extra.find(' ') + 1);
    if (start == std::string::npos) return false;
    std::string shown = extra.substr(start + 1);
    const std::string loop = " loop";
    if (shown.size() > loop.size() && shown.compare(shown.size() - loop.size(), loop.size(), loop) == 0)
        shown.resize(shown.size() - loop.size());
    return shown == name;
}
}  // namespace

bool eventMatches(const Command& check, const eng::JournalEvent& e) {
    const std::string& w = check.what;
    const std::string& k = e.kind;
    if (w == "url") return k == "url open";
    if (w == "host")
        return k == "host call" && check.words.size() == 2 &&
               e.subject == check.words[0] + "." + check.words[1];
    if (check.words.empty() || e.subject != check.words[0]) return false;
    if (w == "screen") return k == "screen";
    if (w == "sound") return k == "sound play";
    // A stop of all effects journals a stop for each effect that was playing.
    if (w == "stopped") return k == "sound stop";
    if (w == "music") return k == "music start";
    if (w == "particles") return k == "particles create" || k == "particles reset";
    // Set, or come up from the queue.
    if (w == "animation")
        return (k == "animation set" || k == "animation started") && check.words.size() == 2 &&
               detailsName(e.extra, check.words[1]);
    return false;
}

std::string describeEvent(const Command& check) {
    if (check.what == "url") return "url";
    if (check.what == "host") return "host " + check.words.at(0) + "." + check.words.at(1);
    if (check.what == "animation")
        return "animation " + excerpt(check.words.at(0)) + " " + excerpt(check.words.at(1));
    return check.what + " " + excerpt(check.words.at(0));
}

std::optional<std::size_t> JournalCursor::search(const Command& check) {
    const auto& events = eng::Journal::instance().events();
    if (scan_ < pos_) scan_ = pos_;
    // Events from before a clear of the journal are gone whatever the cursor says.
    if (scan_ < events.first()) scan_ = events.first();
    for (; scan_ < events.size(); ++scan_) {
        if (eventMatches(check, events[scan_])) return scan_;
    }
    return std::nullopt;
}

}  // namespace runner
