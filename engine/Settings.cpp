#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/Journal.h"
#include "engine/Log.h"

namespace eng {

namespace {

using nlohmann::json;

std::string floatText(float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// JSON has no NaN or infinity: those floats are kept as strings.
json floatToJson(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return static_cast<double>(v);
}

bool floatFromJson(const json& j, float& out) {
    if (j.is_number()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s == "nan")
            out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "inf")
            out = std::numeric_limits<float>::infinity();
        else if (s == "-inf")
            out = -std::numeric_limits<float>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

bool intFromJson(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    return false;
}

// A key as a log line names it: quoted, and cut short when long.
std::string keyText(const std::string& key) { return quoted(excerpt(key, 64, 40)); }

// Parses the whole store; any entry of the wrong shape makes the file count as damaged, since
// our own writer never produces one. `why` says what is wrong.
bool parseStore(const std::string& text, std::map<std::string, Settings::Value>& out, std::string& why) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, ...": the part after the tag.
        const std::string what = e.what();
        const auto tag = what.find("] ");
        why = excerpt(tag == std::string::npos ? what : what.substr(tag + 2), 200, 160);
        return false;
    }
    if (!doc.is_object()) {
        why = "the top level is not an object";
        return false;
    }
    for (const auto& item : doc.items()) {
        const std::string& key = item.key();
        const json& entry = item.value();
        auto bad = [&](const std::string& what) {
            why = "entry " + keyText(key) + " " + what;
            return false;
        };
        if (!entry.is_object()) return bad("is not an object");
        auto type = entry.find("type");
        auto value = entry.find("value");
        if (type == entry.end() || value == entry.end()) return bad("lacks its type or value");
        if (!type->is_string()) return bad("has a type that is not a string");
        const auto& t = type->get_ref<const std::string&>();
        if (t == "bool") {
            if (!value->is_boolean()) return bad("holds no bool");
            out[key] = value->get<bool>();
        } else if (t == "int") {
            int i = 0;
            if (!intFromJson(*value, i)) return bad("holds no int");
            out[key] = i;
        } else if (t == "float") {
            float f = 0.0f;
            if (!floatFromJson(*value, f)) return bad("holds no float");
            out[key] = f;
        } else if (t == "string") {
            if (!value->is_string()) return bad("holds no string");
            out[key] = value->get<std::string>();
        } else {
            return bad("has the unknown type " + keyText(t));
        }
    }
    return true;
}

std::string errnoText(int e) { return std::strerror(e); }

enum class ReadResult { Ok, Absent, Unreadable };

// The whole file, if it is a regular file no larger than the store may be; else why not.
ReadResult readFile(const std::string& path, std::string& out, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return ReadResult::Absent;
        why = errnoText(errno);
        return ReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return ReadResult::Unreadable;
    }
    auto tooBig = [&](std::size_t bytes) {
        why = std::to_string(bytes) + " bytes, above the limit of " + std::to_string(Settings::kMaxBytes);
        return ReadResult::Unreadable;
    };
    if (static_cast<std::size_t>(st.st_size) > Settings::kMaxBytes)
        return tooBig(static_cast<std::size_t>(st.st_size));
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return ReadResult::Unreadable;
    }
    char buf[8192];
    int interrupted = 0;
    ReadResult result = ReadResult::Ok;
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR && ++interrupted <= Settings::kMaxRetries) continue;
        if (n < 0) {
            why = errnoText(errno);
            result = ReadResult::Unreadable;
            break;
        }
        if (n == 0) break;
        interrupted = 0;
        // The file may grow while it is read: the limit holds for what is read.
        if (out.size() + static_cast<std::size_t>(n) > Settings::kMaxBytes) {
            result = tooBig(out.size() + static_cast<std::size_t>(n));
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

// All of `data`, trying again after an interruption a bounded number of times in a row.
bool writeAll(Settings::WriteCall call, int fd, const std::string& data, std::string& why) {
    size_t done = 0;
    int stalled = 0;
    while (done < data.size()) {
        const ssize_t n = call(fd, data.data() + done, data.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            stalled = 0;
            continue;
        }
        const int e = n < 0 ? errno : 0;
        if ((n == 0 || e == EINTR) && ++stalled <= Settings::kMaxRetries) continue;
        why = n == 0 ? std::string("no progress") : errnoText(e);
        if (stalled > Settings::kMaxRetries) why += " (" + std::to_string(stalled) + " tries)";
        return false;
    }
    return true;
}

bool syncFd(int fd, std::string& why) {
    for (int tries = 0;; ++tries) {
        if (::fsync(fd) == 0) return true;
        if (errno != EINTR || tries >= Settings::kMaxRetries) {
            why = errnoText(errno);
            return false;
        }
    }
}

bool sameValue(const Settings::Value& a, const Settings::Value& b) {
    if (a.index() != b.index()) return false;
    // Floats by their bits: NaN is kept as it was, and -0 differs from 0.
    if (const float* fa = std::get_if<float>(&a)) {
        std::uint32_t x = 0, y = 0;
        std::memcpy(&x, fa, sizeof x);
        std::memcpy(&y, &std::get<float>(b), sizeof y);
        return x == y;
    }
    return a == b;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& folder) {
    // What was asked for goes to the folder it was written for.
    if (flushAsked_) flushIfAsked();
    folder_ = folder;
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);  // a failure shows up as an unreadable file
    }
    reload();
}

void Settings::reload() {
    if (flushAsked_) flushIfAsked();
    values_.clear();
    changed_ = false;
    unreadable_.clear();
    if (folder_.empty()) return;
    const std::string file = filePath();
    std::string text, why;
    switch (readFile(file, text, why)) {
        case ReadResult::Absent:
            logf("settings: no file at %s, starting empty", file.c_str());
            return;
        case ReadResult::Unreadable:
            break;
        case ReadResult::Ok: {
            std::map<std::string, Value> loaded;
            if (parseStore(text, loaded, why)) {
                values_ = std::move(loaded);
                return;
            }
            break;
        }
    }
    // Kept as it is until a new store replaces it, and then moved aside, never overwritten.
    unreadable_ = why;
    logf("settings: cannot read %s (%s), starting empty", file.c_str(), why.c_str());
}

std::string Settings::filePath() const {
    return folder_.empty() ? std::string() : folder_ + "/settings.json";
}

std::string Settings::setAsidePath() const { return folder_.empty() ? std::string() : filePath() + ".bad"; }

bool Settings::getBool(const std::string& key, bool def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const bool* v = std::get_if<bool>(&it->second);
    return v ? *v : def;
}

int Settings::getInt(const std::string& key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float Settings::getFloat(const std::string& key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : def;
}

void Settings::set(const std::string& key, Value v, const char* type, const std::string& text) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(key, std::move(v));
        changed_ = true;
    } else if (!sameValue(it->second, v)) {
        it->second = std::move(v);
        changed_ = true;
    }
    Journal::instance().record("setting write", key, std::string(type) + " " + text);
}

void Settings::setBool(const std::string& key, bool v) { set(key, v, "bool", v ? "true" : "false"); }

void Settings::setInt(const std::string& key, int v) { set(key, v, "int", std::to_string(v)); }

void Settings::setFloat(const std::string& key, float v) { set(key, v, "float", floatText(v)); }

void Settings::setString(const std::string& key, const std::string& v) { set(key, v, "string", quoted(v)); }

std::string Settings::describe(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return "absent";
    const Value& v = it->second;
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return floatText(*f);
    return std::get<std::string>(v);
}

void Settings::clearAll() {
    if (!values_.empty()) changed_ = true;
    values_.clear();
}

void Settings::setWriteCall(WriteCall call) { writeCall_ = call; }

void Settings::flushIfAsked() {
    if (!flushAsked_) return;
    flushAsked_ = false;
    if (changed_) flush();
}

void Settings::flush() {
    Journal::instance().record("setting flush");
    // Whatever was asked for to come later is in this one.
    flushAsked_ = false;
    if (folder_.empty()) return;
    const bool stopBeforeRename = failBeforeRename_;
    failBeforeRename_ = false;
    if (!changed_) return;  // the file holds all of it already

    json doc = json::object();
    for (const auto& entry : values_) {
        const Value& v = entry.second;
        json item = json::object();
        if (const bool* b = std::get_if<bool>(&v)) {
            item["type"] = "bool";
            item["value"] = *b;
        } else if (const int* i = std::get_if<int>(&v)) {
            item["type"] = "int";
            item["value"] = *i;
        } else if (const float* f = std::get_if<float>(&v)) {
            item["type"] = "float";
            item["value"] = floatToJson(*f);
        } else {
            item["type"] = "string";
            item["value"] = std::get<std::string>(v);
        }
        doc[entry.first] = std::move(item);
    }
    // Bytes that are not UTF-8 cannot go into JSON as they are; they become U+FFFD.
    const std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    const std::string file = filePath();
    if (text.size() > kMaxBytes) {
        // It could not be read back: the file on disk stays as it was.
        logf("settings: the store would take %zu bytes, above the limit of %zu; %s is not replaced",
             text.size(), kMaxBytes, file.c_str());
        return;
    }

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string temp = file + ".tmp";
    std::string why;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("settings: cannot write %s (%s)", temp.c_str(), errnoText(errno).c_str());
        return;
    }
    const bool written = writeAll(writeCall_ ? writeCall_ : ::write, fd, text, why) && syncFd(fd, why);
    if (::close(fd) != 0 && written) why = errnoText(errno);
    if (!written || !why.empty()) {
        logf("settings: cannot write %s (%s)", temp.c_str(), why.c_str());
        ::unlink(temp.c_str());
        return;
    }
    if (stopBeforeRename) return;  // as if the process died here: the old file stays
    if (!unreadable_.empty()) {
        // What could not be read is kept, as the last such file, for a person to look at.
        const std::string aside = setAsidePath();
        if (std::rename(file.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            logf("settings: cannot move the unreadable %s aside (%s); it is not replaced", file.c_str(),
                 errnoText(errno).c_str());
            ::unlink(temp.c_str());
            return;
        }
        logf("settings: moved the unreadable %s aside to %s", file.c_str(), aside.c_str());
        unreadable_.clear();
    }
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        logf("settings: cannot replace %s (%s)", file.c_str(), errnoText(errno).c_str());
        ::unlink(temp.c_str());
        return;
    }
    // The file was synced before the rename, so whatever happens the store is the old one or
    // the new one, whole. The folder is not synced too: that would only make the new one
    // survive a power cut sooner, at the price of a second sync for every flush.
    changed_ = false;
}

}  // namespace eng
