#pragma once
// The engine's debug log: printf-style lines, captured for tests.
#include <cstdarg>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/Recent.h"

namespace eng {

class Log {
public:
    static Log& instance();

    // The newest lines kept, numbered from the last clear: at most so many, of at most so
    // many bytes in all.
    static constexpr std::size_t kKeptLines = 4096;
    static constexpr std::size_t kKeptBytes = 1 << 20;
    // A longer line (a host's string, say) is kept and echoed as a short excerpt.
    static constexpr std::size_t kLongLine = 8192;
    static constexpr std::size_t kExcerpt = 160;
    // The missing-name lines kept for reports; the count goes on.
    static constexpr std::size_t kKeptMissingLines = 64;

    void write(const std::string& line);
    const Recent<std::string>& lines() const { return lines_; }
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
    // Once per (kind, name): logged, kept for reports up to the bound, counted and journaled.
    void report(const std::string& kind, const std::string& name, const std::string& line);

    Recent<std::string> lines_;
    std::size_t bytes_ = 0;  // of the lines kept
    std::set<std::pair<std::string, std::string>> missingSeen_;
    std::vector<std::string> missingLines_;
    int missingCount_ = 0;
    bool echo_ = false;
};

// `text` itself when it is short, else its first bytes (never half a UTF-8 character) and its
// length: "/data/very/long... (10485760 bytes)".
std::string excerpt(const std::string& text, std::size_t longest = Log::kLongLine,
                    std::size_t keep = Log::kExcerpt);

// printf-style debug log line.
void logf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace eng
