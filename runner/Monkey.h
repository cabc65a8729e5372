#pragma once
// `pelvaro monkey`: a seeded random player that looks for crashes, slow frames, missing assets
// and levels that cannot be left.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "runner/LevelTable.h"

namespace runner {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    int events = 200;
    std::optional<int> level;  // the level to play; by default one the seed picks among those enterable
    double frameMs = 16.0;     // a frame taking longer in wall time is a failure
    std::optional<std::string> data;
    eng::Size frameSize{1024, 768};
    bool journal = false;      // echo the journal
    bool printEvents = false;  // print each event as the script line that replays it
    std::ostream* out = nullptr;

    // How to get into a level and out of it.
    std::vector<std::string> toLevelScreen = kToLevelScreen;
    std::vector<LevelEntry> entries = kLevelEntries;
    std::vector<std::string> wayOut = kWayOutImages;
    std::string levelScreen = kLevelScreenClass;
    double wayOutSeconds = 5.0;
    // A level may lock its way out for a while (a popup the player must finish); locked longer
    // than this, with the player busy, it counts as stuck.
    double lockedSeconds = 600.0;
};

struct MonkeyResult {
    bool failed = false;
    // The level asked for has no way in: the run is an error (exit 2), never a pass.
    bool noWayIn = false;
    int step = 0;  // the event that failed, 1-based; 0 before the first
    std::string reason;
    // The last kKeptEvents events played, as play-script lines (--print-events shows them all).
    static constexpr std::size_t kKeptEvents = 1000;
    std::deque<std::string> events;
    std::size_t eventCount = 0;   // events played in all
    int level = 0;                // the level played, 0 for none
    int wayOuts = 0;              // ways out taken and checked
    double slowestFrameMs = 0.0;  // of the frames the check counts
    // Frames over the limit that the scheduler took the processor from while they used less
    // than the limit of their own: the machine's load, not the game's cost.
    int preemptedFrames = 0;
    double slowestPreemptedMs = 0.0;
};

// What this thread has used so far: processor time, and how often the scheduler took the
// processor from it.
struct ThreadUse {
    double cpuMs = 0.0;
    long preemptions = 0;
};
ThreadUse threadUse();

// Whether a frame of `wallMs` between the two readings fails a check of `limitMs`: it does
// unless it was pre-empted and the thread used no more than the limit in all that time.
bool frameTooSlow(double wallMs, double limitMs, const ThreadUse& before, const ThreadUse& after);

// Plays on a fresh process state. The same options give the same events and the same journal.
MonkeyResult runMonkey(const MonkeyOptions& options);

// Runs the monkey and prints its report; the result is an exit code: 1 on a failure, 2 for a
// level it has no way into.
int monkeyMain(const MonkeyOptions& options);

}  // namespace runner
