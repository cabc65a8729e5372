#pragma once
// Every observable event, stamped with journal time, for tests and the runner.
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct JournalEvent {
    double time = 0.0;    // journal time in seconds (frames stepped / 60)
    std::string kind;     // e.g. "sound play", "screen", "host call", "scene running"
    std::string subject;  // the file, screen name, CLASS.METHOD, class name or key the event is about
    std::string extra;    // further details, already formatted ("id=3 loop", "float 1")
    unsigned id = 0;      // effect id where there is one
};

class Journal {
public:
    static Journal& instance();

    // Journal time; the frame loop sets it at the start of every frame.
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }

    const JournalEvent& record(std::string kind, std::string subject = {}, std::string extra = {},
                               unsigned id = 0);
    // A deque: a long run appends without ever moving what is stored.
    const std::deque<JournalEvent>& events() const { return events_; }
    size_t size() const { return events_.size(); }
    void clear();

    // Observers see every event as it is recorded (the runner's --journal echo).
    using Observer = std::function<void(const JournalEvent&)>;
    int addObserver(Observer o);
    void removeObserver(int handle);

    // One line: `12.350 sound play "Other button.mp3" id=14`.
    static std::string format(const JournalEvent& e);

private:
    double time_ = 0.0;
    std::deque<JournalEvent> events_;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserver_ = 1;
};

}  // namespace eng
