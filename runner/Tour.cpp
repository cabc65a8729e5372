/*
 * Plays a built-in opening, then the menus script and one script per level where the file exists,
 * and ends with a summary and a speed figure. Each road runs through the same closure: make a data
 * folder, reset the engine, attach a Timeline to the journal, run the script, then check the log
 * and journal for reasons to turn a pass into a failure. The reset has to come before the journal
 * position and start time are taken, since it clears the one and restarts the other. Summary
 * lines, game seconds and the worst exit code add up across the roads.
 */
#include "runner/Tour.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/Director.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "runner/LevelTable.h"
#include "runner/Runner.h"
#include "runner/Session.h"

#ifndef PELVARO_SOURCE_DIR
// Without a definition from the build, the roads are looked for relative to the current directory.
#define PELVARO_SOURCE_DIR "."
#endif

namespace runner {

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a person following the journey wants to see: where they are and what they hear.
bool onTimeline(const eng::JournalEvent& e) {
    // A sound counts only when its subject ends in ".mp3". The last test is a prefix match on
    // eight characters, so any kind starting with "missing " gets through.
    return e.kind == "launch" || e.kind == "screen" || e.kind == "scene running" || e.kind == "music start" ||
           (e.kind == "sound play" && endsWith(e.subject, ".mp3")) || e.kind.compare(0, 8, "missing ") == 0;
}

// Prints the timeline of one road, its times counted from the road's start.
class Timeline {
public:
    Timeline(std::ostream& out, bool everything)
        : out_(out),
          everything_(everything),
          t0_(eng::Director::instance().journalTime()),
          handle_(eng::Journal::instance().addObserver([this](const eng::JournalEvent& e) { print(e); })) {}
    ~Timeline() { eng::Journal::instance().removeObserver(handle_); }
    // The observer holds `this`, so a copy would remove the same handle a second time.
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

private:
    void print(const eng::JournalEvent& e) {
        if (!everything_ && !onTimeline(e)) return;
        // Works on a copy, as the event is shared with the journal. With a start at 12.0, an event
        // at 12.5 is printed as 0.5.
        eng::JournalEvent shifted = e;
        shifted.time -= t0_;
        out_ << "    " << eng::Journal::format(shifted) << '\n';
    }
    // Members are initialised in this order. The handle stays last, so that the start time and
    // stream are set before the observer can be called.
    std::ostream& out_;
    bool everything_;
    double t0_;
    int handle_;
};

struct Road {
    std::string name;  // "menus", "level 3"
    std::string path;  // empty for the built-in opening
};

const char* resultText(int code) {
    return code == kPassed ? "completed" : code == kFailed ? "FAILED" : "script error";
}

// The first event of that kind and subject from `from` on; the journal's size when there is none.
size_t find(size_t from, const char* kind, const char* subject) {
    // Returns an absolute index into the journal, so a hit can serve as the start of the next
    // search.
    const auto& events = eng::Journal::instance().events();
    for (size_t i = from; i < events.size(); ++i)
        if (events[i].kind == kind && events[i].subject == subject) return i;
    return events.size();
}

// Whether a level's road, from journal event `from` on, played the level to its end.
bool reachedLevelEnd(int level, size_t from) {
    // Equals what find() returns for no hit, as nothing is recorded during these checks.
    const size_t none = eng::Journal::instance().size();
    // A level without an entry in the table is expected to end with the popup.
    LevelEnd end = LevelEnd::WellDone;
    for (const LevelEntry& e : kLevelEntries)
        if (e.level == level) end = e.end;
    switch (end) {
        // No end to look for: a passing script is enough.
        case LevelEnd::None:
            return true;
        case LevelEnd::WellDone:
            return find(from, "screen", "Pelvaro : WellDonePopup") != none;
        case LevelEnd::PuzzleProgress: {
            // The three events must come in this order, each search starting at the previous hit.
            // Hits at 40, 55 and 60 pass; a level selection seen only at 30 does not count.
            size_t at = find(from, "scene running", "Phase5_TrolyParking");
            if (at != none) at = find(at, "setting write", "Phase5_Level");
            if (at != none) at = find(at, "scene running", "Phase5_LevelSelection");
            return at != none;
        }
    }
    return false;
}

}  // namespace

std::string defaultRoadsDir() { return std::string(PELVARO_SOURCE_DIR) + "/tests/scripts/roads"; }

std::string levelRoad(const std::string& dir, int level) {
    char name[32];
    // Pads to two digits: 3 gives "level03.play", 15 gives "level15.play".
    std::snprintf(name, sizeof name, "level%02d.play", level);
    return dir + "/" + name;
}

std::string menusRoad(const std::string& dir) { return dir + "/menus.play"; }

int runTour(const TourOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    const auto wall0 = std::chrono::steady_clock::now();
    double gameSeconds = 0.0;
    int worst = kPassed;
    std::vector<std::string> summary;

    // `level` 0 for a road that is no level's.
    auto play = [&](const std::string& name, const std::string& script, bool builtIn, int level) {
        out << "== " << name << (builtIn ? "" : " (" + script + ")") << '\n';
        // Lives until the closure returns, so a temporary folder outlasts the checks below. With a
        // given folder each road opens the same one, and settings written by one road are there
        // for the next.
        DataFolder folder(options.data);
        if (!folder.ok()) {
            out << "  cannot make a settings folder\n";
            summary.push_back(name + ": script error");
            worst = kScriptError;
            return;
        }
        freshProcess(folder.path(), options.seed, options.frameSize);
        const size_t journal0 = eng::Journal::instance().size();
        // The road's end is looked for in its whole journal, once it is over.
        const eng::JournalHold road(journal0);
        const double t0 = eng::Director::instance().journalTime();
        RunnerOptions ro;
        ro.out = &out;
        ro.err = &out;  // failures belong in the story, where they happened
        ro.seed = options.seed;
        int code = kPassed;
        {
            // Declared before the runner and so destroyed after it: events from the runner's
            // teardown are still printed. The block ends the timeline before the checks.
            Timeline timeline(out, options.journal);
            Runner runner(ro);
            // For the built-in road `script` is the script text itself and `name` stands in for
            // the file name; otherwise it is a path.
            code = builtIn ? runner.runText(script, name) : runner.runFile(script);
        }
        gameSeconds += eng::Director::instance().journalTime() - t0;
        // The journey must name no asset that is not there.
        if (code == kPassed && eng::Log::instance().missingCount() > 0) {
            out << "  missing: " << eng::Log::instance().missingLines().front() << '\n';
            printEngineCauses(out);
            code = kFailed;
        }
        // Level 0 skips this check, which is how the opening and the menus pass without a level
        // end.
        if (code == kPassed && level && !reachedLevelEnd(level, journal0)) {
            out << "  the road passed without reaching the level's end\n";
            code = kFailed;
        }
        std::string line = name + ": " + resultText(code);
        if (builtIn) {
            eng::Scene* s = eng::Director::instance().getRunningScene();
            line = name + ": launched, showing " + (s ? "\"" + s->title() + "\"" : std::string("nothing"));
        }
        out << "  " << line << '\n';
        summary.push_back(line);
        // Relies on a larger exit code meaning a worse result.
        if (code > worst) worst = code;
    };

    // Launch and the title menu: the splash takes a second, the menu starts a second later.
    play("opening", "launch\nwait 3\n", true, 0);

    // With an error code the file test returns false instead of throwing, so a road that cannot be
    // examined is reported as not built.
    std::error_code ec;
    const std::string menus = menusRoad(options.roadsDir);
    if (std::filesystem::is_regular_file(menus, ec)) {
        play("menus", menus, false, 0);
    } else {
        summary.push_back("menus: not built yet");
        out << "== menus: not built yet\n";
    }
    // A level without a road leaves `worst` alone, so a tour with gaps can still return kPassed.
    for (int level = 1; level <= kJourneyLevels; ++level) {
        const std::string name = "level " + std::to_string(level);
        const std::string road = levelRoad(options.roadsDir, level);
        if (std::filesystem::is_regular_file(road, ec)) {
            play(name, road, false, level);
        } else {
            summary.push_back(name + ": not built yet");
            out << "== " << name << ": not built yet\n";
        }
    }

    // The speed is game time over wall time: 120 s in 400 ms is 120 * 1000 / 400 = 300x. The test
    // for zero avoids a division by zero.
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count();
    out << "== summary\n";
    for (const std::string& s : summary) out << s << '\n';
    char speed[160];
    std::snprintf(speed, sizeof speed, "tour: %.1f s of game time in %.0f ms of wall time (%.0fx)\n",
                  gameSeconds, wallMs, wallMs > 0 ? gameSeconds * 1000.0 / wallMs : 0.0);
    out << speed;
    out.flush();
    return worst;
}

}  // namespace runner
