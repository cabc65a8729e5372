/*
 * Stores stamped events in a numbered buffer, trims old ones and passes each new one to the
 * observers. Trimming follows two limits, the window of newest events and the positions held by
 * readers, and whichever reaches further back wins. Events keep their numbers when older ones are
 * dropped, so a reader's position still points at the same event.
 */
#include "engine/Journal.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace eng {

Journal& Journal::instance() {
    static Journal journal;
    return journal;
}

const JournalEvent& Journal::record(std::string kind, std::string subject, std::string extra, unsigned id) {
    events_.push({time_, std::move(kind), std::move(subject), std::move(extra), id});
    trim();
    const size_t index = events_.size() - 1;
    // Observers may record events or (un)register observers themselves: hand them a copy and
    // walk a snapshot, so neither a dropped event nor a change of the list bites.
    if (!observers_.empty()) {
        const JournalEvent copy = events_[index];
        // An observer removed during this round still gets the current event, and one added during
        // it starts with a later one.
        const auto snapshot = observers_;
        for (const auto& entry : snapshot) {
            if (entry.second) entry.second(copy);
        }
    }
    return events_[index];
}

void Journal::trim() {
    const size_t end = events_.size();
    // With 20000 events recorded and a window of 16384 this gives 3616; a hold at 100 then lowers
    // it to 100. The test avoids unsigned wrap-around while the journal is shorter than the
    // window.
    size_t keepFrom = end > window_ ? end - window_ : 0;
    for (const auto& h : holds_) keepFrom = std::min(keepFrom, h.second);
    if (keepFrom > events_.first()) events_.dropBefore(keepFrom);
}

// Holds and observers stay registered.
void Journal::clear() { events_.clear(); }

int Journal::addHold(std::size_t from) {
    const int handle = nextHold_++;
    holds_.emplace_back(handle, from);
    return handle;
}

void Journal::moveHold(int handle, std::size_t from) {
    for (auto& h : holds_)
        if (h.first == handle) h.second = from;
}

void Journal::removeHold(int handle) {
    holds_.erase(
        std::remove_if(holds_.begin(), holds_.end(), [&](const auto& h) { return h.first == handle; }),
        holds_.end());
}

int Journal::addObserver(Observer o) {
    const int handle = nextObserver_++;
    observers_.emplace_back(handle, std::move(o));
    return handle;
}

void Journal::removeObserver(int handle) {
    for (auto it = observers_.begin(); it != observers_.end(); ++it) {
        if (it->first == handle) {
            observers_.erase(it);
            return;
        }
    }
}

std::string Journal::format(const JournalEvent& e) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.3f", e.time);
    std::string line = stamp;
    line += ' ';
    line += e.kind;
    if (!e.subject.empty()) {
        // Quoted the way play scripts quote words, so a line can be read back unambiguously.
        line += " \"";
        // A subject a"b is written as "a\"b".
        for (char c : e.subject) {
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    if (e.id != 0) {
        line += " id=";
        line += std::to_string(e.id);
    }
    if (!e.extra.empty()) {
        line += ' ';
        line += e.extra;
    }
    return line;
}

}  // namespace eng
