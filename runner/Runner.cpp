/*
 * Executes parsed play-script commands against the engine and reports the first that does not
 * pass. run feeds commands to execute, which launches the game when a command needs it and routes
 * checks to expect, host calls to host and remaining names to input. Game frames advance through
 * step, so timing and the absence-check flag are handled in one place. Event checks share a
 * journal cursor that moves past a match, or to the end after a passed absence check, so
 * successive checks read the journal in order. Finger position and launch state carry over between
 * commands.
 */
#include "runner/Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Host.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Transition.h"
#include "runner/HostArgs.h"
#include "runner/SceneDump.h"
#include "runner/Selectors.h"

namespace runner {

namespace {

constexpr int kFinger = 0;

// %g keeps six significant digits and drops trailing zeros, so 0.50 prints as 0.5.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

Outcome failed(std::string expected, std::string got) {
    return {kFailed, "expected " + std::move(expected) + ", got " + std::move(got)};
}

Outcome scriptError(std::string message) { return {kScriptError, std::move(message)}; }

// Values compare as text, or as numbers when both read as numbers ("1" is "1.0").
bool sameValue(const std::string& want, const std::string& got) {
    if (want == got) return true;
    const auto a = parseReal(want), b = parseReal(got);
    if (!a || !b) return false;
    // The tolerance is absolute up to magnitude 1 and relative above it: 1000000 and 1000001 count
    // as equal, while 0 and 0.00001 do not.
    const double scale = std::fmax(1.0, std::fmax(std::fabs(*a), std::fabs(*b)));
    return std::fabs(*a - *b) <= 1e-6 * scale;
}

// A command that only touches the host's side or the runner needs no running game.
bool needsGame(const Command& c) {
    // A name not listed here triggers the implicit launch in execute, so a new command that must
    // work before the launch has to be added.
    static const char* const kWithout[] = {"launch", "relaunch",   "seed",    "random", "frame-size",
                                           "image",  "host-lacks", "journal", "tree",   "snapshot"};
    for (const char* name : kWithout) {
        if (c.name == name) return false;
    }
    // These three checks read values that can be asked for before the launch; the other checks
    // look at scenes, nodes or events and start the game.
    if (c.name == "expect") return c.what != "global" && c.what != "setting" && c.what != "volume";
    return true;
}

// Rebuilds the check as text for the "expected ..." half of a failure. A negated event check ends
// in its watch time, such as "for 2", and a check with a time limit in "within 2".
std::string describeCheck(const Command& c) {
    std::string s = c.negated ? "no " : "";
    if (isEventCheck(c.what)) {
        s += describeEvent(c);
    } else if (c.what == "scene") {
        s += "scene " + excerpt(c.words.at(0));
    } else if (c.what == "global" || c.what == "setting") {
        s += c.what + " " + excerpt(c.words.at(0)) + " " +
             (c.absent ? std::string("absent") : excerpt(c.words.at(1)));
    } else if (c.what == "node") {
        s += "node " + excerpt(c.sels.at(0).text());
    } else if (c.what == "volume") {
        s += "volume " + c.words.at(0) + " " + num(c.nums.at(0));
    }
    if (c.within) s += " within " + num(*c.within);
    if (c.negated && isEventCheck(c.what)) s += " for " + num(c.forSeconds);
    return s;
}

std::string timeText(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}

}  // namespace

std::uint64_t framesFor(double seconds) {
    // Written as a negated comparison so that NaN also gives 0 frames, along with zero and
    // negative durations.
    if (!(seconds > 0)) return 0;
    // Subtracting 1e-9 stops a product that lands a hair above a whole number from costing an
    // extra frame. 0.5 s gives 30 frames; 0.51 s gives 30.6, rounded up to 31.
    const double frames = std::ceil(seconds * 60.0 - 1e-9);
    // Scripts bound their durations far below this; the cast stays defined for any value.
    constexpr double kAll = 18446744073709551616.0;  // 2^64
    // Infinity and anything from 2^64 up saturate here, because casting a double that does not fit
    // the integer type is undefined.
    if (!(frames < kAll)) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(frames);
}

bool isCauseLine(const std::string& line) {
    // The exception below has to come before the prefix loop, since "settings:" would match that
    // line too. The 21 is the length of its literal and must change with it.
    static const char* const kPrefixes[] = {"assets:", "skeleton:", "settings:", "missing ", "bad "};
    // A new settings folder has no file yet: that is no cause of anything.
    if (line.compare(0, 21, "settings: no file at ") == 0) return false;
    for (const char* p : kPrefixes) {
        if (line.compare(0, std::strlen(p), p) == 0) return true;
    }
    return false;
}

void printEngineCauses(std::ostream& out, std::size_t most) {
    // A line is dropped only when it equals the last cause kept, so causes A, A, B, A come out as
    // A, B, A.
    std::vector<const std::string*> causes;
    for (const std::string& line : eng::Log::instance().lines()) {
        // Opening the store and the new process's reload of it say the same thing twice.
        if (isCauseLine(line) && (causes.empty() || *causes.back() != line)) causes.push_back(&line);
    }
    if (causes.empty()) return;
    out << "  the engine's log about assets, skeletons and settings:\n";
    // With 23 causes and a limit of 20, from is 3: the three oldest are counted in the note and
    // the newest 20 are printed.
    const std::size_t from = causes.size() > most ? causes.size() - most : 0;
    if (from) out << "    (" << from << " earlier lines not shown)\n";
    for (std::size_t i = from; i < causes.size(); ++i) out << "    " << printable(*causes[i]) << '\n';
}

// start_ is declared before cursor_ and printed_ in the class, so it is initialised first and both
// can copy it. Reordering those members would make them read an unset value.
Runner::Runner(RunnerOptions options)
    : out_(options.out ? *options.out : std::cout),
      err_(options.err ? *options.err : std::cerr),
      tailLines_(options.tailLines),
      seed_(options.seed),
      start_(eng::Journal::instance().size()),
      cursor_(start_),
      printed_(start_),
      launched_(options.launched) {}

int Runner::runFile(const std::string& path) {
    std::vector<ParseError> errors;
    std::vector<Command> commands = parseScriptFile(path, errors);
    if (!errors.empty()) {
        for (const ParseError& e : errors) err_ << formatError(e) << '\n';
        return kScriptError;
    }
    return run(commands, path);
}

int Runner::runText(const std::string& text, const std::string& name) {
    std::vector<ParseError> errors;
    std::vector<Command> commands = parseScript(text, name, errors);
    if (!errors.empty()) {
        for (const ParseError& e : errors) err_ << formatError(e) << '\n';
        return kScriptError;
    }
    return run(commands, name);
}

// Stops at the first command that does not pass and returns its code. The cursor, launch state and
// finger are not reset here, so a second run on the same runner continues from where the first
// left them.
int Runner::run(const std::vector<Command>& commands, const std::string& file) {
    clearCaptures();
    // A script that prints the journal needs every event since its last printout; others
    // leave the journal to keep only what the cursor needs.
    const bool prints =
        std::any_of(commands.begin(), commands.end(), [](const Command& c) { return c.name == "journal"; });
    // Made once and then kept by the runner; a later run that prints the journal reuses it, and
    // the journal command moves it forward.
    if (prints && !printedHold_) printedHold_ = std::make_unique<eng::JournalHold>(printed_);
    for (const Command& c : commands) {
        const Outcome o = execute(c);
        if (o.ok()) continue;
        err_ << file << ':' << c.line << ": " << o.message << '\n';
        // The journal tail helps to explain a failed check; a script error gets only its message
        // and the engine's causes.
        if (o.code == kFailed) printTail(err_);
        printEngineCauses(err_);
        return o.code;
    }
    return kPassed;
}

void Runner::printTail(std::ostream& out) const {
    const auto& events = eng::Journal::instance().events();
    // Starts no earlier than this runner's first event, and no earlier than the oldest event the
    // journal still keeps.
    std::size_t from = std::max(start_, events.first());
    // The sum avoids an unsigned subtraction that could wrap. With 100 events and a tail of 15,
    // from 90 stays at 90, while from 10 moves up to 85.
    if (events.size() > from + tailLines_) from = events.size() - tailLines_;
    out << "  last journal lines ('>' the last one before the cursor):\n";
    if (from == events.size()) out << "    (none)\n";
    for (std::size_t i = from; i < events.size(); ++i) {
        // The cursor's position is the index of the next event to look at, so the marked line is
        // the one before it, which after a passed event check is the event that matched.
        out << (i + 1 == cursor_.position() ? "  > " : "    ") << eng::Journal::format(events[i]) << '\n';
    }
}

void Runner::step() {
    // A frame may add events, so a zero-length absence check can find something again.
    windowClosed_ = false;
    // The clock is read only when an observer wants the time, and it covers stepFrame alone, not
    // the observer.
    if (!frameObserver_) {
        eng::Director::instance().stepFrame();
        return;
    }
    const auto t0 = std::chrono::steady_clock::now();
    eng::Director::instance().stepFrame();
    const auto t1 = std::chrono::steady_clock::now();
    frameObserver_(std::chrono::duration<double, std::milli>(t1 - t0).count());
}

void Runner::stepFrames(std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) step();
}

Outcome Runner::launch() {
    const eng::GameBinding& game = eng::gameBinding();
    if (!game.startProcess) return scriptError("launch: no game is installed");
    game.startProcess();
    // At once, so that the next command sees what the launch handler set.
    eng::Application::launchNow();
    // Set after both start calls, so if either throws, the runner still counts the game as not
    // launched.
    launched_ = true;
    windowClosed_ = false;
    return {};
}

Outcome Runner::execute(const Command& c) {
    // An exception from anything a command calls, including an out-of-range at() on its operands,
    // ends here as a failed outcome instead of leaving execute.
    try {
        if (c.name == "launch") {
            if (launched_) return scriptError("launch: the game runs already (relaunch starts it again)");
            return launch();
        }
        if (c.name == "relaunch") {
            // Uses the seed of the latest seed command, or the option's seed if there was none.
            // The finger is lifted because the new process knows of no touch, but the journal
            // cursor stays where it was.
            eng::newProcess(seed_);
            launched_ = false;
            down_ = false;
            return launch();
        }
        // Launches before the command runs, then carries on with that same command; a failed
        // launch is returned in its place.
        if (!launched_ && needsGame(c)) {
            Outcome o = launch();
            if (!o.ok()) return o;
        }

        if (c.name == "wait") {
            stepFrames(framesFor(c.nums.at(0)));
        } else if (c.name == "frames") {
            stepFrames(c.ints.at(0));
        } else if (c.name == "background") {
            eng::Application::postBackground();
            // The frame after the post lets the next command look at the state that follows it;
            // foreground does the same.
            step();
        } else if (c.name == "foreground") {
            eng::Application::postForeground();
            step();
        } else if (c.name == "expect") {
            return expect(c);
        } else if (c.name == "host") {
            return host(c);
        } else if (c.name == "host-lacks") {
            eng::HostRegistry::instance().remove(c.words.at(0) + "." + c.words.at(1));
        } else if (c.name == "seed") {
            seed_ = c.ints.at(0);
            eng::seedAll(seed_);
        } else if (c.name == "random") {
            for (std::uint64_t v : c.ints) eng::platformRandom().script(static_cast<std::uint32_t>(v));
        } else if (c.name == "frame-size") {
            eng::Director::instance().setNextFrameSize(static_cast<float>(c.ints.at(0)),
                                                       static_cast<float>(c.ints.at(1)));
        } else if (c.name == "image") {
            if (!eng::writeBlankPng(c.words.at(0), static_cast<int>(c.ints.at(0)),
                                    static_cast<int>(c.ints.at(1))))
                return scriptError("image: cannot write " + excerpt(c.words.at(0)));
        } else if (c.name == "journal") {
            const auto& events = eng::Journal::instance().events();
            // The mark may point at events already discarded. With the mark at 10 and the first
            // kept event at 14, it reports 4 lost events and continues from 14.
            if (printed_ < events.first()) {
                out_ << "(" << events.first() - printed_ << " earlier events are no longer kept)\n";
                printed_ = events.first();
            }
            for (; printed_ < events.size(); ++printed_)
                out_ << eng::Journal::format(events[printed_]) << '\n';
            // Events before the mark are not printed again, so the hold moves up with it and need
            // not keep them.
            if (printedHold_) printedHold_->moveTo(printed_);
        } else if (c.name == "capture") {
            const Selector& pattern = c.sels.at(0);
            if (!capture(c.words.at(0), pattern))
                return failed("a visible node " + pattern.text() + " to capture " + c.words.at(0), "none");
        } else if (c.name == "tree") {
            printTree(out_, eng::Director::instance().getRunningScene());
        } else if (c.name == "snapshot") {
            std::string error;
            if (!writeSnapshot(c.words.at(0), eng::Director::instance().getRunningScene(), error))
                return scriptError("snapshot: " + error);
        } else {
            // Names not handled above end up in input, whose last branch reports an unknown
            // command.
            return input(c);
        }
        return {};
    } catch (const std::exception& e) {
        return {kFailed, "the game threw an exception: " + std::string(e.what())};
    }
}

// --- checks ---

Outcome Runner::expect(const Command& c) {
    if (isEventCheck(c.what)) return c.negated ? absenceCheck(c) : eventCheck(c);

    if (c.what == "scene") {
        const std::string& want = c.words.at(0);
        return stateCheck(c, [&want](std::string& got) {
            eng::Scene* s = eng::Director::instance().getRunningScene();
            if (!s) {
                got = "no running scene";
                return false;
            }
            // While a transition runs it is itself the running scene, and neither of its ends
            // satisfies the check. Waiting for the incoming scene therefore needs a "within" long
            // enough to cover the transition.
            if (auto* t = dynamic_cast<eng::TransitionScene*>(s)) {
                got = "a transition to " +
                      excerpt(t->inScene() ? t->inScene()->title() : std::string("nothing"));
                return false;
            }
            got = excerpt(s->title());
            return s->title() == want;
        });
    }
    if (c.what == "global") {
        const eng::GameBinding& game = eng::gameBinding();
        std::string value;
        // Read once up front so that an unknown name is a script error at once, rather than a
        // check that waits out its time limit and fails.
        if (!game.readGlobal || !game.readGlobal(c.words.at(0), value))
            return scriptError("expect global: the game has no global " + excerpt(c.words.at(0)));
        const std::string& name = c.words.at(0);
        const std::string& want = c.words.at(1);
        return stateCheck(c, [&](std::string& got) {
            game.readGlobal(name, got);
            const bool ok = sameValue(want, got);
            got = excerpt(got);
            return ok;
        });
    }
    if (c.what == "setting") {
        const std::string& key = c.words.at(0);
        return stateCheck(c, [&](std::string& got) {
            const eng::Settings& s = eng::Settings::instance();
            // A missing setting passes only a check for "absent", and a present one always fails
            // such a check, whatever its value.
            if (!s.has(key)) {
                got = "absent";
                return c.absent;
            }
            const std::string value = s.describe(key);
            got = excerpt(value);
            return !c.absent && sameValue(c.words.at(1), value);
        });
    }
    if (c.what == "volume") {
        const bool music = c.words.at(0) == "music";
        const double want = c.nums.at(0);
        return stateCheck(c, [&](std::string& got) {
            const double v =
                music ? eng::Audio::instance().musicVolume() : eng::Audio::instance().effectsVolume();
            got = num(v);
            return std::fabs(v - want) <= 1e-6;
        });
    }
    if (c.what == "node") {
        const Selector& sel = c.sels.at(0);
        return stateCheck(c, [&](std::string& got) {
            // The verdict rests on visible matches alone. Hidden ones are counted for the message,
            // where "0 visible and 1 hidden" tells a hidden node from one that does not exist.
            const std::size_t n = findAll(sel).size();
            std::size_t hidden = 0;
            for (eng::Node* node : frontToBack(eng::Director::instance().getRunningScene(), false)) {
                if (matches(sel, node) && !isShown(node)) ++hidden;
            }
            got =
                std::to_string(n) + " visible" + (hidden ? " and " + std::to_string(hidden) + " hidden" : "");
            // An index of 2 needs at least two visible matches. Negated, the same selector passes
            // with one match and fails with two.
            const bool present = n >= static_cast<std::size_t>(sel.index);
            return present != c.negated;
        });
    }
    return scriptError("expect: unknown check " + excerpt(c.what));
}

// Tests the condition before any frame is stepped and again after each one, stopping as soon as it
// holds. A limit of 0.5 s means up to 30 frames and 31 tests; without a limit there is one test
// and no frame. The condition refills got each time, so the failure shows the last state seen.
Outcome Runner::stateCheck(const Command& c, const std::function<bool(std::string& got)>& holds) {
    std::string got;
    if (holds(got)) return {};
    if (c.within) {
        const std::uint64_t limit = framesFor(*c.within);
        for (std::uint64_t i = 0; i < limit; ++i) {
            step();
            if (holds(got)) return {};
        }
    }
    return failed(describeCheck(c), got);
}

Outcome Runner::eventCheck(const Command& c) {
    // Restarted once per check, before the first search; the searches after each frame follow on
    // without another restart.
    cursor_.restart();
    std::optional<std::size_t> hit = cursor_.search(c);
    if (!hit && c.within) {
        const std::uint64_t limit = framesFor(*c.within);
        for (std::uint64_t i = 0; i < limit && !hit; ++i) {
            step();
            hit = cursor_.search(c);
        }
    }
    if (hit) {
        // The next event check starts after this event, so two checks in a row need two events in
        // that order. A check that fails leaves the cursor where it was.
        cursor_.moveTo(*hit + 1);
        return {};
    }
    const auto& events = eng::Journal::instance().events();
    const std::size_t at = cursor_.position();
    // The time of the event just before the cursor. The bounds keep at - 1 on a kept event;
    // without one the message says 0.000.
    const double since = at > events.first() && at <= events.size() ? events[at - 1].time : 0.0;
    return failed(describeCheck(c), "none since " + timeText(since) + " (now " +
                                        timeText(eng::Director::instance().journalTime()) + ")");
}

Outcome Runner::absenceCheck(const Command& c) {
    cursor_.restart();
    const std::uint64_t limit = framesFor(c.forSeconds);
    if (limit == 0 && windowClosed_)
        return scriptError("expect " + describeCheck(c) +
                           ": can never fail here, since the last 'expect no ... for S' moved the cursor to "
                           "the journal's end and nothing has run since (watch for S > 0, or check before "
                           "that 'expect no')");
    // The first search covers what is already in the journal after the cursor, so an event from
    // before the watch begins also fails the check.
    std::optional<std::size_t> hit = cursor_.search(c);
    for (std::uint64_t i = 0; i < limit && !hit; ++i) {
        step();
        hit = cursor_.search(c);
    }
    if (hit) return failed(describeCheck(c), eng::Journal::format(eng::Journal::instance().events()[*hit]));
    // Only a passed check skips the events it has ruled out; after a hit the cursor stays put.
    cursor_.moveToEnd();
    windowClosed_ = true;
    return {};
}

// --- host ---

Outcome Runner::host(const Command& c) {
    const std::string& entry = c.words.at(0);
    auto& registry = eng::HostRegistry::instance();
    const std::string signature = registry.entrySignature(entry);
    if (signature.empty()) {
        std::string known;
        for (const std::string& n : registry.entryNames()) known += (known.empty() ? "" : ", ") + n;
        return scriptError("host: no entry point " + excerpt(entry) +
                           " (known: " + (known.empty() ? std::string("none") : known) + ")");
    }
    std::vector<eng::HostArg> args;
    std::string error;
    // Arguments are converted before the call, so one that does not fit the signature is a script
    // error and the entry point is not invoked.
    if (!convertHostArgs(signature, c.hostArgs, args, error))
        return scriptError("host " + entry + ": " + error);
    registry.invoke(entry, args);
    step();
    return {};
}

// --- input ---

void Runner::touch(eng::TouchPhase phase, const eng::Vec2& at) {
    auto& d = eng::Director::instance();
    eng::Vec2 view;
    const eng::View* v = d.getView();
    if (v && v->hasDesignSize()) {
        view = d.convertToUI(at);
    } else {
        // Before the launch has set the design size the canvas is still 1024 x 768 to a script.
        const eng::Size frame = v ? v->getFrameSize() : d.getWinSize();
        // Scales script coordinates to the frame and flips y, which runs up in scripts. On a 2048
        // x 1536 frame, (512, 192) becomes (1024, 1152).
        view = {at.x * frame.width / 1024.0f, (768.0f - at.y) * frame.height / 768.0f};
    }
    d.queueTouch(phase, kFinger, view);
    // Remembered in script coordinates, not view ones, because moveTo, move-by and a bare release
    // start from it. A Moved phase leaves down_ as it is.
    finger_ = at;
    if (phase == eng::TouchPhase::Began) down_ = true;
    if (phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Cancelled) down_ = false;
    step();
}

void Runner::moveTo(const eng::Vec2& to, double seconds) {
    // Copied because touch overwrites finger_ on each step, which would otherwise shift the start
    // of the line.
    const eng::Vec2 from = finger_;
    // At least one move is sent, so a zero duration jumps to the target in one frame. 0.05 s gives
    // three moves, at 1/3, 2/3 and the full distance.
    const std::uint64_t n = std::max<std::uint64_t>(1, framesFor(seconds));
    for (std::uint64_t i = 1; i <= n; ++i) {
        const float f = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
        touch(eng::TouchPhase::Moved, from + (to - from) * f);
    }
}

Outcome Runner::nodeCentre(const Selector& sel, const char* purpose, eng::Vec2& at) const {
    eng::Node* n = find(sel);
    if (!n) {
        // find can fail while matches exist, for instance when the index is higher than their
        // number, so the message gives the visible count.
        const std::size_t visible = findAll(sel).size();
        return failed("a visible node " + excerpt(sel.text()) + " to " + purpose,
                      visible ? std::to_string(visible) + " visible" : std::string("none"));
    }
    at = centreOf(n);
    return {};
}

Outcome Runner::input(const Command& c) {
    using eng::TouchPhase;
    const std::string& n = c.name;
    // Reads the pair at i and i + 1: a drag has its start at 0, its end at 2 and its duration at
    // 4.
    auto point = [&c](std::size_t i) {
        return eng::Vec2(static_cast<float>(c.nums.at(i)), static_cast<float>(c.nums.at(i + 1)));
    };
    // Lacking a finger is a mistake in the script's order of commands, so it counts as a script
    // error, not a failed check.
    auto needFinger = [this, &n]() -> Outcome {
        if (down_) return {};
        return scriptError(n + ": no finger is down (press first)");
    };

    if (n == "tap") {
        // Each touch steps a frame, so a tap takes two frames and the game sees the press before
        // the release.
        touch(TouchPhase::Began, point(0));
        touch(TouchPhase::Ended, point(0));
    } else if (n == "press") {
        touch(TouchPhase::Began, point(0));
    } else if (n == "move") {
        touch(TouchPhase::Moved, point(0));
    } else if (n == "release" || n == "cancel") {
        const TouchPhase phase = n == "release" ? TouchPhase::Ended : TouchPhase::Cancelled;
        // Without coordinates the touch ends where the finger last was, which requires one to be
        // down.
        if (c.nums.empty()) {
            Outcome o = needFinger();
            if (!o.ok()) return o;
            touch(phase, finger_);
        } else {
            touch(phase, point(0));
        }
    } else if (n == "drag") {
        touch(TouchPhase::Began, point(0));
        moveTo(point(2), c.nums.at(4));
        touch(TouchPhase::Ended, point(2));
    } else if (n == "hold") {
        const eng::Vec2 at = point(0);
        touch(TouchPhase::Began, at);
        const std::uint64_t frames = framesFor(c.nums.at(2));
        // The finger is reported at the same spot in every frame of the hold. One second makes 60
        // moves, 62 frames with the press and release.
        for (std::uint64_t i = 0; i < frames; ++i) touch(TouchPhase::Moved, at);
        touch(TouchPhase::Ended, at);
    } else if (n == "tap-node") {
        eng::Vec2 at;
        Outcome o = nodeCentre(c.sels.at(0), "tap", at);
        if (!o.ok()) return o;
        touch(TouchPhase::Began, at);
        touch(TouchPhase::Ended, at);
    } else if (n == "drag-node") {
        eng::Vec2 from, to;
        // Both centres are found before the press, so a missing target leaves the finger up. The
        // end point is fixed here and does not follow a node that moves during the drag.
        Outcome o = nodeCentre(c.sels.at(0), "drag from", from);
        if (o.ok()) o = nodeCentre(c.sels.at(1), "drag to", to);
        if (!o.ok()) return o;
        touch(TouchPhase::Began, from);
        moveTo(to, c.nums.at(0));
        touch(TouchPhase::Ended, to);
    } else if (n == "press-node") {
        eng::Vec2 at;
        Outcome o = nodeCentre(c.sels.at(0), "press", at);
        if (!o.ok()) return o;
        touch(TouchPhase::Began, at);
    } else if (n == "move-node") {
        Outcome o = needFinger();
        eng::Vec2 to;
        if (o.ok()) o = nodeCentre(c.sels.at(0), "move to", to);
        if (!o.ok()) return o;
        moveTo(to, c.nums.at(0));
    } else if (n == "release-node") {
        eng::Vec2 at;
        Outcome o = nodeCentre(c.sels.at(0), "release on", at);
        if (!o.ok()) return o;
        touch(TouchPhase::Ended, at);
    } else if (n == "move-by") {
        Outcome o = needFinger();
        if (!o.ok()) return o;
        // The operand is an offset: from (100, 200), an offset of (50, 0) ends at (150, 200).
        moveTo(finger_ + point(0), c.nums.at(2));
    } else if (n == "back") {
        // The two key events are queued in separate frames rather than handled together in one.
        eng::Director::instance().queueKey(eng::KeyCode::Back, false);
        step();
        eng::Director::instance().queueKey(eng::KeyCode::Back, true);
        step();
    } else {
        return scriptError("unknown command " + excerpt(n));
    }
    return {};
}

}  // namespace runner
