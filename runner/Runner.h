#pragma once
// Executes play scripts against the engine layer and the installed game binding.
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Random.h"
#include "engine/Types.h"
#include "runner/Events.h"
#include "runner/Script.h"

namespace runner {

enum ExitCode : int { kPassed = 0, kFailed = 1, kScriptError = 2 };

struct RunnerOptions {
    std::ostream* out = nullptr;             // output commands (default std::cout)
    std::ostream* err = nullptr;             // failures and script errors (default std::cerr)
    std::uint64_t seed = eng::kDefaultSeed;  // what `relaunch` reseeds with, until a `seed` command
    std::size_t tailLines = 15;              // journal lines shown under a failure
    // The game runs already (a test started a scene directly): no implicit launch.
    bool launched = false;
};

// What one command came to.
struct Outcome {
    int code = kPassed;
    std::string message;  // "expected ..., got ..." for a failed check, else the script error
    bool ok() const { return code == kPassed; }
};

// Whole frames of 1/60 s that cover S seconds (rounded up); defined for any value.
std::uint64_t framesFor(double seconds);

// The engine's log lines about assets, skeletons and settings (the real cause of most failed
// runs), the last `most` of them, under a heading; nothing when there are none.
bool isCauseLine(const std::string& line);
void printEngineCauses(std::ostream& out, std::size_t most = 20);

// Runs commands on the process state it finds (the caller prepares a fresh one). The journal
// cursor starts at the journal's end as the runner is made.
class Runner {
public:
    explicit Runner(RunnerOptions options = {});
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // A whole script: every line is read before any runs. Failures and errors are printed as
    // "FILE:LINE: ..."; the result is an ExitCode.
    int runFile(const std::string& path);
    int runText(const std::string& text, const std::string& name);
    int run(const std::vector<Command>& commands, const std::string& file);

    // One command, printing only what the command itself prints.
    Outcome execute(const Command& cmd);

    // The host's start-up, then the launch handler at once; no frame is stepped.
    Outcome launch();
    bool launched() const { return launched_; }

    // One frame; the frame observer gets its wall time in milliseconds.
    void step();
    void stepFrames(std::uint64_t n);
    void setFrameObserver(std::function<void(double wallMs)> observer) {
        frameObserver_ = std::move(observer);
    }

    JournalCursor& cursor() { return cursor_; }
    std::size_t journalStart() const { return start_; }
    void printTail(std::ostream& out) const;

    bool fingerDown() const { return down_; }
    const eng::Vec2& fingerAt() const { return finger_; }
    std::uint64_t seed() const { return seed_; }

private:
    Outcome expect(const Command& c);
    Outcome eventCheck(const Command& c);
    Outcome absenceCheck(const Command& c);
    Outcome stateCheck(const Command& c, const std::function<bool(std::string& got)>& holds);
    Outcome host(const Command& c);
    Outcome input(const Command& c);

    void touch(eng::TouchPhase phase, const eng::Vec2& at);
    void moveTo(const eng::Vec2& to, double seconds);
    Outcome nodeCentre(const Selector& sel, const char* purpose, eng::Vec2& at) const;

    std::ostream& out_;
    std::ostream& err_;
    std::size_t tailLines_;
    std::uint64_t seed_;
    std::size_t start_;
    JournalCursor cursor_;
    std::size_t printed_;                            // the `journal` command's mark
    std::unique_ptr<eng::JournalHold> printedHold_;  // while a script prints the journal
    bool launched_ = false;
    // The cursor sits at the journal's end after an `expect no`, and no game code has run since:
    // an `expect no ... for 0` could find nothing.
    bool windowClosed_ = true;
    bool down_ = false;
    eng::Vec2 finger_;
    std::function<void(double)> frameObserver_;
};

}  // namespace runner
