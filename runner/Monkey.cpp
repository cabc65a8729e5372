/*
 * Plays the game with seeded random input and reports the first thing that goes wrong.
 * monkeyMain() prints the report around runMonkey(), which sets up a fresh process state and hands
 * it to Monkey; play() enters a level, then repeats re-entry, one random event and a look at the
 * journal, log and frame times. Events are built as play-script text, run through the Runner and
 * recorded, so a run can be read back as a script. Failures meet in fail(), which keeps the first
 * reason, and r_.failed then stops the loops. Replaying depends on the dice being drawn in the
 * same order each time.
 */
#include "runner/Monkey.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"
#include "runner/Runner.h"
#include "runner/Selectors.h"
#include "runner/Session.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer by a macro and Clang through __has_feature, so both roads
// lead to one name that armCrashNote() can test.
#define PELVARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELVARO_ASAN 1
#endif
#endif
#ifdef PELVARO_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace runner {

namespace {

// The monkey's own dice, apart from the game's random sources so that what the game draws
// does not change what the monkey does next. SplitMix64, like the engine's.
class Dice {
public:
    // The constant gives the monkey another starting state than a SplitMix64 generator given the
    // bare seed, so the two do not run in step.
    explicit Dice(std::uint64_t seed) : state_(seed ^ 0x6d6f6e6b6579ULL) {}
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uses the upper 31 bits of a draw, so the result fits an int. An n of zero or less returns 0
    // without drawing, while n = 1 still uses up a draw.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>((next() >> 33) % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(1, 20) adds 0 to 19 to 1.
    int between(int a, int b) { return a + below(b - a + 1); }

private:
    std::uint64_t state_;
};

// Nine significant digits are enough to bring any float back exactly, so a coordinate written into
// a script line reads as the same point.
std::string num(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Durations are drawn as whole twentieths of a second, which keeps the script text short: 7
// becomes "0.35".
std::string seconds(int twentieths) { return num(twentieths / 20.0); }

// "missing WHAT" or "bad WHAT": a named asset the game cannot use.
bool isMissing(const std::string& s) {
    return s.compare(0, 8, "missing ") == 0 || s.compare(0, 4, "bad ") == 0;
}

// Step and seed of the monkey's run, for a note when the process dies under it.
volatile sig_atomic_t g_step = 0;
std::uint64_t g_seed = 0;
bool g_noteArmed = false;

// Runs inside a signal handler, where allocation and stdio may not be used: the digits are made by
// hand in stack buffers and sent with write().
void writeCrashNote() {
    if (!g_noteArmed) return;
    char buf[128];
    char digits[2][24];
    unsigned long long values[2] = {static_cast<unsigned long long>(g_seed),
                                    static_cast<unsigned long long>(g_step)};
    for (int k = 0; k < 2; ++k) {
        char tmp[24];
        int n = 0;
        unsigned long long v = values[k];
        // Digits come out last one first, so 207 is stored as 7, 0, 2 and turned round below. The
        // test sits at the end of the loop so that 0 still gives one digit.
        do {
            tmp[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v && n < 23);
        for (int i = 0; i < n; ++i) digits[k][i] = tmp[n - 1 - i];
        digits[k][n] = '\0';
    }
    std::size_t len = 0;
    auto put = [&](const char* s) {
        while (*s && len + 1 < sizeof buf) buf[len++] = *s++;
    };
    put("\nmonkey: CRASHED at step ");
    put(digits[1]);
    put(" of seed ");
    put(digits[0]);
    put("\n");
    ssize_t ignored = write(STDERR_FILENO, buf, len);
    (void)ignored;
}

// Puts the default action back before raising the signal again, so the process still ends by that
// signal and its parent sees the true cause.
extern "C" void onFatalSignal(int sig) {
    writeCrashNote();
    signal(sig, SIG_DFL);
    raise(sig);
}

// Sets the seed and step before the flag that lets the note be written. The step stays 0 until
// play() begins its first event, so a crash on the way into the level is reported at step 0.
void armCrashNote(std::uint64_t seed) {
    g_seed = seed;
    g_step = 0;
    g_noteArmed = true;
#ifdef PELVARO_ASAN
    // The sanitizer owns the fatal signals; it calls us before it exits.
    __sanitizer_set_death_callback([] { writeCrashNote(); });
#else
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, onFatalSignal);
#endif
}

// Holds one run: it drives the Runner and writes what happens into the caller's MonkeyResult.
// Options and result are kept by reference and must outlive it.
class Monkey {
public:
    Monkey(const MonkeyOptions& o, MonkeyResult& r) : o_(o), r_(r), dice_(o.seed), runner_(runnerOptions()) {
        // The observer only notes a slow frame in slow_; watch() turns it into a failure between
        // commands or steps.
        runner_.setFrameObserver([this](double ms) { frameTook(ms); });
    }

    void play() {
        // A failure here leaves r_.failed set with step 0, and the loop below does not start.
        enterFirst();
        for (int step = 1; step <= o_.events && !r_.failed; ++step) {
            r_.step = step;
            g_step = step;
            // No check looks back past an event: the journal need not keep what came before.
            runner_.cursor().moveToEnd();
            reenterIfOut();
            if (r_.failed) break;
            randomEvent();
            watch();
        }
        if (!r_.failed) r_.step = o_.events;
    }

    std::string tail() const {
        std::ostringstream s;
        runner_.printTail(s);
        printEngineCauses(s);
        return s.str();
    }

private:
    // Called while the constructor is still initializing members, so it may use only o_ and the
    // address of sink_, both declared before runner_.
    RunnerOptions runnerOptions() {
        RunnerOptions ro;
        ro.out = &sink_;
        ro.err = &sink_;
        ro.seed = o_.seed;
        return ro;
    }

    // One more line of the record, which keeps the newest only.
    void played(std::string text) {
        r_.events.push_back(std::move(text));
        if (r_.events.size() > MonkeyResult::kKeptEvents) r_.events.pop_front();
        ++r_.eventCount;
    }

    // Later reasons are dropped, so the report names the first cause and not what followed from
    // it.
    void fail(std::string reason) {
        if (r_.failed) return;
        r_.failed = true;
        r_.reason = std::move(reason);
    }

    // A slow frame or a missing asset since the last look.
    void watch() {
        if (r_.failed) return;
        if (!slow_.empty()) return fail(slow_);
        const auto& events = eng::Journal::instance().events();
        // Entries keep their index when older ones are dropped, so a position behind first() is
        // moved up to the oldest entry still there.
        journalSeen_ = std::max(journalSeen_, events.first());
        for (; journalSeen_ < events.size(); ++journalSeen_) {
            const eng::JournalEvent& e = events[journalSeen_];
            if (isMissing(e.kind)) return fail("the game reported a " + e.kind + ": " + excerpt(e.subject));
        }
        // Lets the journal drop what has just been checked; the log has no such hold.
        journalHold_.moveTo(journalSeen_);
        const auto& lines = eng::Log::instance().lines();
        logSeen_ = std::max(logSeen_, lines.first());
        for (; logSeen_ < lines.size(); ++logSeen_) {
            if (isMissing(lines[logSeen_])) return fail("the game logged \"" + lines[logSeen_] + "\"");
        }
    }

    // One play-script line, recorded; false (and the reason in `error`) when it did not hold.
    bool line(const std::string& text, std::string* error = nullptr) {
        std::vector<ParseError> errors;
        std::vector<Command> commands = parseScript(text, "monkey", errors);
        if (!errors.empty()) {
            if (error) *error = formatError(errors.front());
            return false;
        }
        // Recorded before it runs, so a line that fails is the last one in the record. A line that
        // does not parse is not recorded.
        played(text);
        if (o_.printEvents) out() << "  " << r_.step << ": " << text << '\n';
        for (const Command& c : commands) {
            const Outcome outcome = runner_.execute(c);
            if (!outcome.ok()) {
                if (error) *error = excerpt(text) + ": " + outcome.message;
                return false;
            }
        }
        return true;
    }

    // False has two meanings: a line did not hold and `error` says why, or watch() has already
    // failed the run and `error` is untouched. Callers therefore look at r_.failed before they use
    // `error`.
    bool lines(const std::vector<std::string>& texts, std::string& error) {
        for (const std::string& t : texts) {
            if (!line(t, &error)) return false;
            watch();
            if (r_.failed) return false;
        }
        return true;
    }

    std::ostream& out() { return o_.out ? *o_.out : std::cout; }

    const LevelEntry* entryFor(int level) const {
        for (const LevelEntry& e : o_.entries)
            if (e.level == level) return &e;
        return nullptr;
    }

    // Picks the level, launches the game and plays the way in. A level given in the options draws
    // no dice, while a picked one uses a draw, so the same seed with and without a level gives
    // different events.
    void enterFirst() {
        int level = 0;
        if (o_.level) {
            if (!entryFor(*o_.level)) {
                r_.noWayIn = true;
                return fail("level " + std::to_string(*o_.level) +
                            " cannot be entered: the level table has no way into it");
            }
            level = *o_.level;
        } else if (!o_.entries.empty()) {
            level =
                o_.entries[static_cast<std::size_t>(dice_.below(static_cast<int>(o_.entries.size())))].level;
        }
        const Outcome launched = runner_.launch();
        if (!launched.ok()) return fail(launched.message);
        played("launch");
        // With an empty level table the run goes on outside any level: r_.level stays 0, which
        // turns off re-entry and the check for a locked level.
        if (!level) {
            std::string error;
            if (!lines({"wait 2"}, error) && !r_.failed) fail(error);
            return;
        }
        // With the default table level 6 lies on page 2, so the way is the title menu lines, a
        // wait, three taps on Previous, one on Next, then its tile, the story and Skip.
        std::vector<std::string> way = o_.toLevelScreen;
        const LevelEntry* entry = entryFor(level);
        way.insert(way.end(), entry->fromLevelScreen.begin(), entry->fromLevelScreen.end());
        std::string error;
        if (!lines(way, error)) {
            if (!r_.failed) fail("cannot enter level " + std::to_string(level) + ": " + error);
            return;
        }
        // Set only once the first scene was reached. It always names a level in the table, which
        // is why reenterIfOut() uses entryFor() without a null check.
        r_.level = level;
    }

    eng::Scene* running() const { return eng::Director::instance().getRunningScene(); }

    // A running transition does not count as the scene, so callers wait until the fade is over.
    bool atScene(const std::string& cls) const {
        eng::Scene* s = running();
        return s && !dynamic_cast<eng::TransitionScene*>(s) && s->title() == cls;
    }

    // Back on the level screen (by a way out or a random tap on Menu): into the level again.
    void reenterIfOut() {
        if (!r_.level || !atScene(o_.levelScreen)) return;
        std::string error;
        if (!lines(entryFor(r_.level)->fromLevelScreen, error) && !r_.failed) {
            out() << "monkey: could not enter level " << r_.level << " again (" << error
                  << "); playing on what shows\n";
            // Gives up on the level for the rest of the run; otherwise every later event would
            // begin with another failed try at entering.
            r_.level = 0;
        }
    }

    // Searches front to back by image name, first among visible nodes and then among hidden ones
    // too, so a visible button wins over a hidden one.
    eng::Node* wayOutNode() const {
        auto isWayOut = [this](eng::Node* n) {
            if (n->kind() != eng::NodeKind::Sprite || n->worldBoundingBox().empty()) return false;
            const std::string& image = static_cast<eng::Sprite*>(n)->imageName();
            return std::find(o_.wayOut.begin(), o_.wayOut.end(), image) != o_.wayOut.end();
        };
        // A Menu hidden while the player drags still leaves the level when tapped.
        for (bool visibleOnly : {true, false}) {
            for (eng::Node* n : frontToBack(running(), visibleOnly))
                if (isWayOut(n)) return n;
        }
        return nullptr;
    }

    // A way out takes taps only while input is on and the nearest listener above it listens
    // (the overlay's, not the level's beneath it).
    static bool isLive(eng::Node* n) {
        if (!n || !eng::EventDispatcher::instance().isEnabled()) return false;
        for (eng::Node* p = n; p; p = p->getParent()) {
            bool any = false;
            for (eng::EventListener* l : eng::EventDispatcher::instance().listenersOf(p)) {
                if (l->type() != eng::EventListener::Type::TouchOneByOne) continue;
                // One enabled touch listener on the node or its nearest listening ancestor is
                // enough. If all of that ancestor's touch listeners are off, the search ends
                // there, even when a node further up has one that is on.
                if (l->isEnabled()) return true;
                any = true;
            }
            if (any) return false;
        }
        return false;
    }

    // Taps the way out, again while nothing happens, until the level screen runs.
    void takeWayOut() {
        played("# way out");
        // The time limit is counted in game frames, not wall time, so a slow machine gets the same
        // number of tries.
        const std::uint64_t limit = framesFor(o_.wayOutSeconds);
        std::uint64_t used = 0, idle = 0, taps = 0;
        std::string tapped;
        // Writes the frames stepped since the last tap as one "frames N" line, which keeps the
        // record replayable without a line for each frame.
        auto flushIdle = [&]() {
            if (idle) played("frames " + std::to_string(idle));
            idle = 0;
        };
        while (used < limit && !r_.failed) {
            if (atScene(o_.levelScreen)) break;
            eng::Scene* s = running();
            const bool changing =
                eng::Director::instance().getNextScene() || dynamic_cast<eng::TransitionScene*>(s);
            // The first tap goes out as soon as a button is found, later ones only after 30 idle
            // frames. Nothing is tapped while a scene change is pending or running, as that tap
            // could land on the next scene.
            if (!changing && (taps == 0 || idle >= 30)) {
                if (eng::Node* n = wayOutNode()) {
                    flushIdle();
                    tapped = nodeName(n);
                    const eng::Vec2 at = centreOf(n);
                    std::string error;
                    if (!line("tap " + num(at.x) + " " + num(at.y), &error)) return fail(error);
                    ++taps;
                    // A tap counts as two frames against the limit, so the loop ends even if each
                    // turn were a tap.
                    used += 2;
                    watch();
                    continue;
                }
            }
            runner_.step();
            ++used;
            ++idle;
            watch();
        }
        flushIdle();
        if (r_.failed) return;
        if (!atScene(o_.levelScreen)) {
            eng::Scene* s = running();
            return fail("the level cannot be left: " + std::to_string(taps) + " tap(s) on " +
                        excerpt(tapped) + ", and after " + num(o_.wayOutSeconds) + " s the scene is " +
                        (s ? excerpt(s->title()) : std::string("none")) + ", not " + excerpt(o_.levelScreen));
        }
        // Goes into the record only, since atScene() has just made this check; a replay makes it
        // again.
        played("expect scene " + quoteWord(o_.levelScreen));
        ++r_.wayOuts;
        sinceWayOut_ = 0;
    }

    eng::Vec2 randomPoint() {
        return {static_cast<float>(dice_.between(0, 1023)), static_cast<float>(dice_.between(0, 767))};
    }

    // A point on something the player can see, or anywhere when nothing shows.
    eng::Vec2 aimedPoint() {
        // Collects sprites, skeletons and labels whose box touches the 1024 by 768 screen, then
        // draws one with equal chance. A large node may have its centre off the screen, hence the
        // clamp at the end.
        std::vector<eng::Node*> targets;
        for (eng::Node* n : frontToBack(running())) {
            const eng::NodeKind k = n->kind();
            if (k != eng::NodeKind::Sprite && k != eng::NodeKind::Skeleton && k != eng::NodeKind::Label)
                continue;
            const eng::Rect box = n->worldBoundingBox();
            if (box.empty() || !box.intersectsRect(eng::Rect(0, 0, 1024, 768))) continue;
            targets.push_back(n);
        }
        if (targets.empty()) return randomPoint();
        const eng::Vec2 c =
            centreOf(targets[static_cast<std::size_t>(dice_.below(static_cast<int>(targets.size())))]);
        return {std::clamp(c.x, 0.0f, 1024.0f), std::clamp(c.y, 0.0f, 768.0f)};
    }

    std::string pointText(const eng::Vec2& p) { return num(p.x) + " " + num(p.y); }

    // Plays one event of the run, which may be several script lines. The stuck check comes before
    // the dice, and lastLive_ moves forward while a way out is live or while there is no level to
    // leave.
    void randomEvent() {
        ++sinceWayOut_;
        const bool canLeave = isLive(wayOutNode());
        const std::uint64_t now = eng::Director::instance().frameIndex();
        if (canLeave || r_.level == 0 || atScene(o_.levelScreen)) {
            lastLive_ = now;
        } else if (now - lastLive_ > framesFor(o_.lockedSeconds)) {
            return fail("the level cannot be left: no live way out for " + num(o_.lockedSeconds) + " s");
        }
        // Drawn on every event, even when the way out is then forced. Below, each bound is the end
        // of a share of 100: taps take 0 to 49, drags 50 to 61, holds 62 to 67.
        const int roll = dice_.below(100);
        std::vector<std::string> event;
        // With a live way out, rolls 0 to 3 take it, and more than 60 events without one force it,
        // so long runs keep testing the exit.
        if (canLeave && (roll < 4 || sinceWayOut_ > 60)) {
            takeWayOut();
            return;
        }
        if (roll < 25) {
            event.push_back("tap " + pointText(randomPoint()));
        } else if (roll < 50) {
            event.push_back("tap " + pointText(aimedPoint()));
        } else if (roll < 62) {
            // One draw a statement: the operands of + run in no fixed order, and a seed must
            // replay the same events on every compiler and processor.
            const eng::Vec2 from = dice_.below(2) ? aimedPoint() : randomPoint();
            const eng::Vec2 to = randomPoint();
            const int twentieths = dice_.between(1, 20);
            event.push_back("drag " + pointText(from) + " " + pointText(to) + " " + seconds(twentieths));
        } else if (roll < 68) {
            const eng::Vec2 at = aimedPoint();
            const int twentieths = dice_.between(4, 40);
            event.push_back("hold " + pointText(at) + " " + seconds(twentieths));
        } else if (roll < 72) {
            event.push_back("back");
        } else if (roll < 75) {
            // The three lines form one event, so the game is brought back to the foreground before
            // the next event is drawn.
            event.push_back("background");
            event.push_back("wait " + seconds(dice_.between(0, 60)));
            event.push_back("foreground");
        } else if (roll < 77) {
            // Long enough for the idle reminders.
            event.push_back("wait " + seconds(dice_.between(400, 700)));
        } else if (roll < 90) {
            event.push_back("wait " + seconds(dice_.between(1, 60)));
        } else {
            event.push_back("frames " + std::to_string(dice_.between(1, 10)));
        }
        std::string error;
        if (!lines(event, error) && !r_.failed) fail(error);
    }

    // Wall-clock frames on a shared machine are pre-empted at random; reading the thread's own
    // use costs a system call, so it is read every kUseWindow frames and at each slow frame.
    void frameTook(double ms) {
        if (ms <= o_.frameMs) {
            r_.slowestFrameMs = std::max(r_.slowestFrameMs, ms);
            if (++framesSinceUse_ >= kUseWindow) rereadUse();
            return;
        }
        // Copied before rereadUse() overwrites it. This reading can be up to 1023 quick frames
        // old, so the processor time compared below covers those frames as well as the slow one.
        const ThreadUse before = use_;
        rereadUse();
        if (!frameTooSlow(ms, o_.frameMs, before, use_)) {
            ++r_.preemptedFrames;
            r_.slowestPreemptedMs = std::max(r_.slowestPreemptedMs, ms);
            return;
        }
        r_.slowestFrameMs = std::max(r_.slowestFrameMs, ms);
        // Only the first slow frame is described, though slowestFrameMs goes on taking the
        // largest.
        if (slow_.empty()) slow_ = "a frame took " + num(ms) + " ms (limit " + num(o_.frameMs) + " ms)";
    }
    void rereadUse() {
        use_ = threadUse();
        framesSinceUse_ = 0;
    }

    static constexpr int kUseWindow = 1024;
    const MonkeyOptions& o_;
    MonkeyResult& r_;
    ThreadUse use_ = threadUse();
    int framesSinceUse_ = 0;
    Dice dice_;
    // Must stay above runner_: members are built in this order and destroyed in reverse, so the
    // stream outlives the Runner that was given its address.
    std::ostringstream sink_;  // what the commands would print
    Runner runner_;
    std::string slow_;
    std::size_t journalSeen_ = 0;
    eng::JournalHold journalHold_{0};  // what watch() has yet to look at is kept
    std::size_t logSeen_ = 0;
    int sinceWayOut_ = 0;
    std::uint64_t lastLive_ = 0;
};

}  // namespace

MonkeyResult runMonkey(const MonkeyOptions& options) {
    MonkeyResult result;
    // Declared first so that the settings folder is still there while the monkey, declared later,
    // is destroyed.
    DataFolder folder(options.data);
    if (!folder.ok()) {
        result.failed = true;
        result.reason = "cannot make a settings folder";
        return result;
    }
    freshProcess(folder.path(), options.seed, options.frameSize);
    // The manifest is read before the first frame: its one parse is the app's start-up, not a
    // frame. After the fresh process, so that what it logs stays in this run's log.
    eng::Assets::instance().load();
    std::unique_ptr<JournalEcho> echo;
    // Made before the Monkey so that the launch is echoed too.
    if (options.journal) echo = std::make_unique<JournalEcho>(options.out ? *options.out : std::cout);
    Monkey monkey(options, result);
    monkey.play();
    // Nothing ran when there was no way in: no journal to show.
    if (result.failed && !result.noWayIn) result.reason += "\n" + monkey.tail();
    return result;
}

// Adds user and system time in milliseconds, so 2 s and 500000 µs count as 2500, and takes
// ru_nivcsw, the switches the thread did not ask for. Waiting of its own accord is not counted as
// pre-emption.
ThreadUse threadUse() {
#ifdef RUSAGE_THREAD
    rusage u{};
    if (getrusage(RUSAGE_THREAD, &u) == 0) {
        auto ms = [](const timeval& t) {
            return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
        };
        return {ms(u.ru_utime) + ms(u.ru_stime), u.ru_nivcsw};
    }
#endif
    return {};  // no reading: every slow frame counts
}

// With a limit of 16, a 40 ms frame passes if the pre-emptions rose from 3 to 4 and the processor
// time from 100 to 109 ms. It fails if that time rose to 120, or if the pre-emptions stayed at 3.
bool frameTooSlow(double wallMs, double limitMs, const ThreadUse& before, const ThreadUse& after) {
    if (wallMs <= limitMs) return false;
    const bool preempted = after.preemptions > before.preemptions;
    return !preempted || after.cpuMs - before.cpuMs > limitMs;
}

int monkeyMain(const MonkeyOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    out << "monkey: seed " << options.seed << ", " << options.events << " events";
    if (options.level) out << ", level " << *options.level;
    out << '\n';
    out.flush();
    armCrashNote(options.seed);
    const MonkeyResult r = runMonkey(options);
    // From here on the run is over, and a crash while reporting must not be blamed on its last
    // step.
    g_noteArmed = false;
    if (r.noWayIn) {
        out << "monkey: " << r.reason << '\n';
        return kScriptError;
    }
    if (!options.level && !r.level)
        out << "monkey: no level can be entered yet; played on what the launch shows\n";
    if (!r.failed) {
        out << "monkey: seed " << options.seed << ": " << r.step << " events";
        if (r.level) out << " in level " << r.level;
        out << ", " << r.wayOuts << " way(s) out, slowest frame " << num(r.slowestFrameMs) << " ms";
        if (r.preemptedFrames)
            out << " (" << r.preemptedFrames
                << " pre-empted frame(s) over the limit not counted, the slowest "
                << num(r.slowestPreemptedMs) << " ms)";
        out << ": no failure\n";
        return 0;
    }
    out << "monkey: FAILED at step " << r.step << " of seed " << options.seed << ": " << r.reason;
    if (!r.reason.empty() && r.reason.back() != '\n') out << '\n';
    // Replaying up to the failing step is enough. A failure on the way in has step 0, and max()
    // then asks for one event. The level is added only if it was given, because naming one changes
    // the draws.
    out << "  replay: pelvaro monkey --seed " << options.seed << " --events " << std::max(r.step, 1);
    if (options.level) out << " --level " << *options.level;
    out << " --print-events\n";
    return 1;
}

}  // namespace runner
