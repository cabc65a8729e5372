#pragma once
// Every observable event, stamped with journal time, for tests and the runner.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Recent.h"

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

    // How many of the newest events are kept whatever the holds say.
    static constexpr std::size_t kDefaultWindow = 16384;

    // Journal time; the frame loop sets it at the start of every frame.
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }

    const JournalEvent& record(std::string kind, std::string subject = {}, std::string extra = {},
                               unsigned id = 0);
    // The events kept, numbered from the last clear: the newest `window()` of them, and every
    // one from the oldest hold on. A run of any length keeps memory bounded this way.
    const Recent<JournalEvent>& events() const { return events_; }
    // One past the number of the newest event.
    std::size_t size() const { return events_.size(); }
    void clear();

    void setWindow(std::size_t n) { window_ = n < 1 ? 1 : n; }
    std::size_t window() const { return window_; }

    // A hold keeps every event from its position on (a reader's cursor).
    int addHold(std::size_t from);
    void moveHold(int handle, std::size_t from);
    void removeHold(int handle);

    // Observers see every event as it is recorded (the runner's --journal echo).
    using Observer = std::function<void(const JournalEvent&)>;
    int addObserver(Observer o);
    void removeObserver(int handle);

    // One line: `12.350 sound play "Other button.mp3" id=14`.
    static std::string format(const JournalEvent& e);

private:
    void trim();

    double time_ = 0.0;
    Recent<JournalEvent> events_;
    std::size_t window_ = kDefaultWindow;
    std::vector<std::pair<int, std::size_t>> holds_;
    int nextHold_ = 1;
    std::vector<std::pair<int, Observer>> observers_;
    int nextObserver_ = 1;
};

// Keeps the journal's events from a position on while it lives.
class JournalHold {
public:
    explicit JournalHold(std::size_t from = 0) : handle_(Journal::instance().addHold(from)), at_(from) {}
    ~JournalHold() { Journal::instance().removeHold(handle_); }
    JournalHold(const JournalHold&) = delete;
    JournalHold& operator=(const JournalHold&) = delete;

    void moveTo(std::size_t from) {
        at_ = from;
        Journal::instance().moveHold(handle_, from);
    }
    std::size_t position() const { return at_; }

private:
    int handle_;
    std::size_t at_;
};

}  // namespace eng
