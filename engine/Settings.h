#pragma once
// The key-value settings store. It belongs to the host: it outlives a "process" and only
// flushed writes reach its file.
#include <map>
#include <string>
#include <variant>

namespace eng {

class Settings {
public:
    static Settings& instance();

    // Binds the store to a data folder and loads it ("settings.json" inside). A missing
    // or damaged file gives an empty store and one log line.
    void open(const std::string& folder);
    void reload();  // read the file again, dropping unflushed writes
    const std::string& folder() const { return folder_; }
    std::string filePath() const;

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;

    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    // Atomic write: a temporary file, then a rename.
    void flush();

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Value as text for checks ("true", "1", "0.8", the string), or "absent".
    std::string describe(const std::string& key) const;
    void clearAll();  // an empty store (memory only; tests)

    using Value = std::variant<bool, int, float, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

    // Test hook: stop a flush after the temporary file is written, before the rename.
    void failNextFlushBeforeRename() { failBeforeRename_ = true; }

private:
    void set(const std::string& key, Value v, const char* type, const std::string& text);
    std::map<std::string, Value> values_;
    std::string folder_;
    bool failBeforeRename_ = false;
};

}  // namespace eng
