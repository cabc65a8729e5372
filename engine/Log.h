#pragma once
// The engine's debug log: printf-style lines, captured for tests.
#include <cstdarg>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace eng {

class Log {
public:
    static Log& instance();

    void write(const std::string& line);
    // A deque, like the journal: a long run appends without ever moving what is stored, so no
    // frame pays for copying the whole log.
    const std::deque<std::string>& lines() const { return lines_; }
    void setEcho(bool on) { echo_ = on; }
    bool echo() const { return echo_; }

    // A named asset that is not there: logs "missing WHAT: NAME" once per (what, name) and
    // journals it as "missing WHAT".
    void missing(const std::string& what, const std::string& name);
    // One that is there but cannot be read: "bad WHAT: NAME (WHY)", journaled as "bad WHAT";
    // counted with the missing ones, since the game cannot use it either.
    void bad(const std::string& what, const std::string& name, const std::string& why);
    // Assets the game named and cannot use: missing or bad.
    int missingCount() const { return missingCount_; }
    const std::vector<std::string>& missingLines() const { return missingLines_; }

    void clear();  // everything, for a fresh run
    // A new process: each missing name is told once again; what was logged stays.
    void forgetMissingNames() { missingSeen_.clear(); }

private:
    std::deque<std::string> lines_;
    std::set<std::pair<std::string, std::string>> missingSeen_;
    std::vector<std::string> missingLines_;
    int missingCount_ = 0;
    bool echo_ = false;
};

// printf-style debug log line.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
