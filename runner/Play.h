#pragma once
// `pelvaro play`: each script on a fresh process state and its own settings folder.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Types.h"

namespace runner {

struct PlayOptions {
    bool journal = false;                    // echo every journal event
    std::uint64_t seed = eng::kDefaultSeed;  // every random source, and each relaunch
    std::optional<std::string> data;         // a settings folder to use (and keep) instead of a new one
    eng::Size frameSize{1024, 768};
    std::ostream* out = nullptr;  // default std::cout
    std::ostream* err = nullptr;  // default std::cerr
};

// One script; the result is an ExitCode.
int playScript(const std::string& path, const PlayOptions& options);
// Every script in turn; the worst result.
int playScripts(const std::vector<std::string>& paths, const PlayOptions& options);

}  // namespace runner
