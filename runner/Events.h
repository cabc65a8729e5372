#pragma once
// Event checks against the journal, and the cursor that orders them.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/Journal.h"
#include "runner/Script.h"

namespace runner {

// Whether a journal event is one that an event check (screen, sound, stopped, music, url,
// particles, host, animation) looks for.
bool isEventCheck(const std::string& what);
bool eventMatches(const Command& check, const eng::JournalEvent& e);

// What an event check looks for, as a script would write it: `sound "Tap.mp3"`.
std::string describeEvent(const Command& check);

// A position in the journal. Checks look only after it; a match moves it to just after the
// event. Searches resume where the last one stopped, so stepping frame by frame until an event
// comes costs each event one look. The journal keeps what the cursor may still look at, and
// the event just before it (a failure says when that was).
class JournalCursor {
public:
    explicit JournalCursor(std::size_t at = 0) : pos_(at), scan_(at), hold_(keepFrom(at)) {}
    std::size_t position() const { return pos_; }
    void moveTo(std::size_t at) {
        pos_ = scan_ = at;
        hold_.moveTo(keepFrom(at));
    }
    void moveToEnd() { moveTo(eng::Journal::instance().size()); }

    // The index of the first matching event after the cursor, looking first where the previous
    // search with the same check stopped; call restart() before a new check.
    std::optional<std::size_t> search(const Command& check);
    void restart() { scan_ = pos_; }

private:
    static std::size_t keepFrom(std::size_t at) { return at > 0 ? at - 1 : 0; }
    std::size_t pos_;
    std::size_t scan_;
    eng::JournalHold hold_;
};

}  // namespace runner
