#include "runner/Events.h"

namespace runner {

bool isEventCheck(const std::string& what) {
    return what == "screen" || what == "sound" || what == "stopped" || what == "music" || what == "url" ||
           what == "particles" || what == "host";
}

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
    return false;
}

std::string describeEvent(const Command& check) {
    if (check.what == "url") return "url";
    if (check.what == "host") return "host " + check.words.at(0) + "." + check.words.at(1);
    return check.what + " " + quoteWord(check.words.at(0));
}

std::optional<std::size_t> JournalCursor::search(const Command& check) {
    const auto& events = eng::Journal::instance().events();
    if (scan_ < pos_) scan_ = pos_;
    for (; scan_ < events.size(); ++scan_) {
        if (eventMatches(check, events[scan_])) return scan_;
    }
    return std::nullopt;
}

}  // namespace runner
