#include "engine/Log.h"

#include <cstdio>
#include <vector>

#include "engine/Journal.h"

namespace eng {

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::missing(const std::string& what, const std::string& name) {
    if (!missingSeen_.emplace(what, name).second) return;
    std::string line = "missing " + what + ": " + name;
    write(line);
    missingLines_.push_back(std::move(line));
    ++missingCount_;
    Journal::instance().record("missing " + what, name);
}

void Log::bad(const std::string& what, const std::string& name, const std::string& why) {
    if (!missingSeen_.emplace("bad " + what, name).second) return;
    std::string line = "bad " + what + ": " + name + " (" + why + ")";
    write(line);
    missingLines_.push_back(std::move(line));
    ++missingCount_;
    Journal::instance().record("bad " + what, name);
}

void Log::clear() {
    lines_.clear();
    missingSeen_.clear();
    missingLines_.clear();
    missingCount_ = 0;
}

void logf(const char* fmt, ...) {
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return;
    }
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(again);
        Log::instance().write(std::string(small, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, again);
    va_end(again);
    Log::instance().write(std::string(big.data(), static_cast<size_t>(n)));
}

}  // namespace eng
