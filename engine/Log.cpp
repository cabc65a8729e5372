#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/Journal.h"

namespace eng {

Log& Log::instance() {
    static Log log;
    return log;
}

namespace {

// The first `keep` bytes of what `data` holds (never half a UTF-8 character), and the length of
// the whole text.
std::string headOf(const char* data, std::size_t have, std::size_t total, std::size_t keep) {
    std::size_t cut = std::min(keep, have);
    while (cut > 0 && cut < have && (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80) --cut;
    return std::string(data, cut) + "... (" + std::to_string(total) + " bytes)";
}

}  // namespace

std::string excerpt(const std::string& text, std::size_t longest, std::size_t keep) {
    if (text.size() <= longest) return text;
    return headOf(text.data(), text.size(), text.size(), keep);
}

void Log::write(const std::string& line) {
    const std::string& kept = lines_.push(excerpt(line));
    bytes_ += kept.size();
    if (echo_) std::fprintf(stderr, "%s\n", kept.c_str());
    while (lines_.kept() > 1 && (lines_.kept() > kKeptLines || bytes_ > kKeptBytes)) {
        bytes_ -= lines_.front().size();
        lines_.dropBefore(lines_.first() + 1);
    }
}

void Log::missing(const std::string& what, const std::string& name) {
    report("missing " + what, name, "missing " + what + ": " + name);
}

void Log::bad(const std::string& what, const std::string& name, const std::string& why) {
    report("bad " + what, name, "bad " + what + ": " + name + " (" + why + ")");
}

void Log::report(const std::string& kind, const std::string& name, const std::string& line) {
    if (!missingSeen_.emplace(kind, name).second) return;
    write(line);
    if (missingLines_.size() < kKeptMissingLines) missingLines_.push_back(excerpt(line));
    ++missingCount_;
    Journal::instance().record(kind, name);
}

void Log::clear() {
    lines_.clear();
    bytes_ = 0;
    missingSeen_.clear();
    missingLines_.clear();
    missingCount_ = 0;
}

void logf(const char* fmt, ...) {
    // Room for a line the log keeps whole, and the head of one it cuts to an excerpt: a host's
    // megabyte string costs no megabyte here.
    char buf[Log::kLongLine + 1];
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    if (n < 0) return;
    const auto length = static_cast<std::size_t>(n);
    if (length < sizeof buf) {
        Log::instance().write(std::string(buf, length));
        return;
    }
    Log::instance().write(headOf(buf, sizeof buf - 1, length, Log::kExcerpt));
}

}  // namespace eng
