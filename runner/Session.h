#pragma once
// The process state a run starts from: a settings folder and a fresh "process".
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Types.h"

namespace runner {

// A data folder for one run: a new temporary folder, removed afterwards, or the given one,
// kept.
class DataFolder {
public:
    explicit DataFolder(const std::optional<std::string>& given = std::nullopt);
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

// A fresh process on that folder: the settings store opened there (and the writable path
// set to it), the journal and the debug log emptied, every engine state back to its start,
// the random sources seeded, and the frame size for the next launch.
void freshProcess(const std::string& folder, std::uint64_t seed, const eng::Size& frameSize = {1024, 768});

// Prints every journal event as it is recorded while it lives.
class JournalEcho {
public:
    explicit JournalEcho(std::ostream& out);
    ~JournalEcho();
    JournalEcho(const JournalEcho&) = delete;
    JournalEcho& operator=(const JournalEcho&) = delete;

private:
    int handle_;
};

}  // namespace runner
