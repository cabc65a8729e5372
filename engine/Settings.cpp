#include "engine/Settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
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

// Parses the whole store; any entry of the wrong shape makes the file count as damaged, since
// our own writer never produces one.
bool parseStore(const std::string& text, std::map<std::string, Settings::Value>& out) {
    try {
        const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
        if (!doc.is_object()) return false;
        for (const auto& item : doc.items()) {
            const json& entry = item.value();
            if (!entry.is_object()) return false;
            auto type = entry.find("type");
            auto value = entry.find("value");
            if (type == entry.end() || value == entry.end() || !type->is_string()) return false;
            const auto& t = type->get_ref<const std::string&>();
            if (t == "bool") {
                if (!value->is_boolean()) return false;
                out[item.key()] = value->get<bool>();
            } else if (t == "int") {
                int i = 0;
                if (!intFromJson(*value, i)) return false;
                out[item.key()] = i;
            } else if (t == "float") {
                float f = 0.0f;
                if (!floatFromJson(*value, f)) return false;
                out[item.key()] = f;
            } else if (t == "string") {
                if (!value->is_string()) return false;
                out[item.key()] = value->get<std::string>();
            } else {
                return false;
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

enum class ReadResult { Ok, Absent, Unreadable };

ReadResult readFile(const std::string& path, std::string& out) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? ReadResult::Absent : ReadResult::Unreadable;
    if (!S_ISREG(st.st_mode)) return ReadResult::Unreadable;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return ReadResult::Unreadable;
    char buf[8192];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? ReadResult::Unreadable : ReadResult::Ok;
}

bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Settings& Settings::instance() {
    static Settings settings;
    return settings;
}

void Settings::open(const std::string& folder) {
    folder_ = folder;
    if (!folder_.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);  // a failure shows up as an unreadable file
    }
    reload();
}

void Settings::reload() {
    values_.clear();
    if (folder_.empty()) return;
    const std::string file = filePath();
    std::string text;
    switch (readFile(file, text)) {
        case ReadResult::Absent:
            logf("settings: no file at %s, starting empty", file.c_str());
            return;
        case ReadResult::Unreadable:
            logf("settings: cannot read %s, starting empty", file.c_str());
            return;
        case ReadResult::Ok:
            break;
    }
    std::map<std::string, Value> loaded;
    if (!parseStore(text, loaded)) {
        logf("settings: cannot read %s, starting empty", file.c_str());
        return;
    }
    values_ = std::move(loaded);
}

std::string Settings::filePath() const {
    return folder_.empty() ? std::string() : folder_ + "/settings.json";
}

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
    values_[key] = std::move(v);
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

void Settings::clearAll() { values_.clear(); }

void Settings::flush() {
    Journal::instance().record("setting flush");
    if (folder_.empty()) return;
    const bool stopBeforeRename = failBeforeRename_;
    failBeforeRename_ = false;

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

    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string file = filePath();
    const std::string temp = file + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logf("settings: cannot write %s", temp.c_str());
        return;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        logf("settings: cannot write %s", temp.c_str());
        ::unlink(temp.c_str());
        return;
    }
    if (stopBeforeRename) return;  // as if the process died here: the old file stays
    if (std::rename(temp.c_str(), file.c_str()) != 0) {
        logf("settings: cannot replace %s", file.c_str());
        ::unlink(temp.c_str());
        return;
    }
    // Make the rename itself durable.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace eng
