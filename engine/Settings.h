#pragma once
// The key-value settings store. It belongs to the host: it outlives a "process" and only
// flushed writes reach its file.
#include <sys/types.h>

#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace eng {

class Settings {
public:
    static Settings& instance();

    // A store file larger than this is not read (and none so large is written).
    static constexpr std::size_t kMaxBytes = 1 << 20;
    // Interrupted system calls of one read or write are tried again this many times at most.
    static constexpr int kMaxRetries = 8;

    // Binds the store to a data folder and loads it ("settings.json" inside). A missing
    // or damaged file gives an empty store and one log line.
    void open(const std::string& folder);
    // Reads the file again, dropping unflushed writes (a flush asked for with flushSoon() is
    // done first).
    void reload();
    const std::string& folder() const { return folder_; }
    std::string filePath() const;
    // Where a file that could not be read goes before a new one takes its place.
    std::string setAsidePath() const;

    bool getBool(const std::string& key, bool def = false) const;
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;

    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    void setString(const std::string& key, const std::string& v);

    // Atomic write: a temporary file, synced, then a rename. Nothing is written when nothing
    // changed since the file was read or written.
    void flush();
    // One flush for all that is written until the end of the frame (bookkeeping that changes
    // several keys at a time).
    void flushSoon() { flushAsked_ = true; }
    // The frame's end: the flush asked for, if any.
    void flushIfAsked();
    // Something set since the file was last read or written.
    bool changed() const { return changed_; }

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Value as text for checks ("true", "1", "0.8", the string), or "absent".
    std::string describe(const std::string& key) const;
    void clearAll();  // an empty store (memory only; tests)

    using Value = std::variant<bool, int, float, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

    // Test hooks: stop a flush after the temporary file is written, before the rename; and
    // stand in for write(2).
    void failNextFlushBeforeRename() { failBeforeRename_ = true; }
    using WriteCall = ssize_t (*)(int fd, const void* data, std::size_t size);
    void setWriteCall(WriteCall call);

private:
    void set(const std::string& key, Value v, const char* type, const std::string& text);
    std::map<std::string, Value> values_;
    std::string folder_;
    bool changed_ = false;
    bool flushAsked_ = false;
    // Why the file in the folder could not be read; empty when it could, or there is none.
    std::string unreadable_;
    bool failBeforeRename_ = false;
    WriteCall writeCall_ = nullptr;
};

}  // namespace eng
