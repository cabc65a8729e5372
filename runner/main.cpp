// pelvaro: the headless game, driven by play scripts, as a tour or by a random player.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Game.h"
#include "engine/Log.h"
#include "runner/Monkey.h"
#include "runner/Play.h"
#include "runner/Runner.h"
#include "runner/Script.h"
#include "runner/Tour.h"
#include "shell/GameBinding.h"

namespace {

const char* const kUsage =
    "usage:\n"
    "  pelvaro play SCRIPT... [--journal] [--log] [--seed N] [--data DIR] [--frame-size W H]\n"
    "  pelvaro tour [--scripts DIR] [--journal] [--log] [--seed N] [--data DIR] [--frame-size W H]\n"
    "  pelvaro monkey --seed N --events M [--level K] [--frame-ms F] [--print-events] [--journal]\n"
    "                 [--log] [--data DIR] [--frame-size W H]\n"
    "  --journal prints every journal event as it happens; --log every line of the engine's log\n"
    "  (on stderr).\n";

// Returns the exit code, so that a caller can report a problem and leave in one statement.
int usage(const std::string& problem) {
    std::cerr << "pelvaro: " << problem << '\n' << kUsage;
    return runner::kScriptError;
}

// The options every command shares, read off the front of `args`.
class Args {
public:
    // Skips the program name and the command word. This needs argc to be at least 2, which main
    // checks first; with exactly 2 the list is empty.
    Args(int argc, char** argv) : args_(argv + 2, argv + argc) {}

    bool done() const { return i_ >= args_.size(); }
    const std::string& peek() const { return args_[i_]; }
    // The index is not checked here: call it only while done() is false. It returns a copy, which
    // the caller can keep while reading on.
    std::string take() { return args_[i_++]; }

    // Takes the next word whatever it looks like, so "--data --journal" names a folder "--journal"
    // and does not turn the journal on.
    bool value(const std::string& option, std::string& out, std::string& error) {
        if (done()) {
            error = option + " needs a value";
            return false;
        }
        out = take();
        return true;
    }
    // `out` is written only on success, so a default survives a bad value. Hex is accepted too,
    // through parseUnsigned.
    bool number(const std::string& option, std::uint64_t& out, std::string& error) {
        std::string v;
        if (!value(option, v, error)) return false;
        const auto n = runner::parseUnsigned(v);
        if (!n) {
            error = option + " takes a whole number, not " + runner::quotedExcerpt(v);
            return false;
        }
        out = *n;
        return true;
    }
    bool real(const std::string& option, double& out, std::string& error) {
        std::string v;
        if (!value(option, v, error)) return false;
        const auto n = runner::parseReal(v);
        // Zero is refused along with negative numbers and words that are no number.
        if (!n || *n <= 0) {
            error = option + " takes a positive number, not " + runner::quotedExcerpt(v);
            return false;
        }
        out = *n;
        return true;
    }

private:
    std::vector<std::string> args_;
    std::size_t i_ = 0;
};

// What the shared options fill in. Each command copies these into its own options once all words
// are read, so the order on the command line does not matter.
struct Common {
    bool journal = false;
    std::uint64_t seed = eng::kDefaultSeed;
    std::optional<std::string> data;
    eng::Size frameSize{1024, 768};
};

// Reads one shared option if `arg` is one; `error` says what was wrong with it.
bool commonOption(const std::string& arg, Args& a, Common& c, bool& known, std::string& error) {
    // There are three outcomes. False means a bad value, with `error` set; true with `known` means
    // the option and its values are consumed; true without `known` leaves the word to the caller,
    // with nothing further taken. Callers therefore test the result before `known`.
    known = true;
    if (arg == "--journal") {
        c.journal = true;
        return true;
    }
    if (arg == "--log") {
        // Takes effect at once on the engine's log, so it has no field in Common.
        eng::Log::instance().setEcho(true);
        return true;
    }
    if (arg == "--seed") return a.number(arg, c.seed, error);
    if (arg == "--data") {
        // Read into a plain string first, so that `data` stays empty unless a value was really
        // given.
        std::string d;
        if (!a.value(arg, d, error)) return false;
        c.data = d;
        return true;
    }
    if (arg == "--frame-size") {
        std::uint64_t w = 0, h = 0;
        if (!a.number(arg, w, error) || !a.number(arg, h, error)) return false;
        // Checked as integers before the conversion; whole numbers up to 100000 fit a float
        // exactly. "--frame-size 1024 0x300" gives 1024 by 768.
        if (w == 0 || h == 0 || w > 100000 || h > 100000) {
            error = "--frame-size takes two positive sizes in pixels";
            return false;
        }
        c.frameSize = {static_cast<float>(w), static_cast<float>(h)};
        return true;
    }
    known = false;
    return true;
}

int play(Args& a) {
    Common c;
    std::vector<std::string> scripts;
    while (!a.done()) {
        const std::string arg = a.take();
        bool known = false;
        std::string error;
        if (!commonOption(arg, a, c, known, error)) return usage(error);
        if (known) continue;
        // Only a double dash marks an option, so "-x" is taken as a script name while a bare "--"
        // is refused.
        if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-')
            return usage("unknown option " + runner::excerpt(arg));
        // Scripts keep their order, and options may stand before, between or after them.
        scripts.push_back(arg);
    }
    if (scripts.empty()) return usage("play needs a script");
    runner::PlayOptions o;
    o.journal = c.journal;
    o.seed = c.seed;
    o.data = c.data;
    o.frameSize = c.frameSize;
    return runner::playScripts(scripts, o);
}

int tour(Args& a) {
    Common c;
    runner::TourOptions o;
    while (!a.done()) {
        const std::string arg = a.take();
        bool known = false;
        std::string error;
        if (!commonOption(arg, a, c, known, error)) return usage(error);
        if (known) continue;
        if (arg == "--scripts") {
            if (!a.value(arg, o.roadsDir, error)) return usage(error);
            continue;
        }
        // The tour takes no plain words: anything that is neither a shared option nor --scripts
        // ends here.
        return usage("unknown argument " + runner::excerpt(arg) + " for tour");
    }
    o.seed = c.seed;
    o.data = c.data;
    o.frameSize = c.frameSize;
    o.journal = c.journal;
    return runner::runTour(o);
}

int monkey(Args& a) {
    Common c;
    runner::MonkeyOptions o;
    // Needed because the seed already holds a default, so its value cannot tell whether --seed was
    // given.
    bool seeded = false, counted = false;
    while (!a.done()) {
        const std::string arg = a.take();
        bool known = false;
        std::string error;
        // Noted before the value is read; a bad value leaves through usage() just below, so the
        // flag cannot stand for a seed that failed to parse.
        if (arg == "--seed") seeded = true;
        if (!commonOption(arg, a, c, known, error)) return usage(error);
        if (known) continue;
        if (arg == "--events") {
            std::uint64_t n = 0;
            if (!a.number(arg, n, error)) return usage(error);
            // The bound comes before the cast: 100000000 is well inside a 32-bit int, while an
            // unchecked 64-bit count might not fit.
            if (n > 100000000) return usage("--events: at most 100000000");
            o.events = static_cast<int>(n);
            counted = true;
        } else if (arg == "--level") {
            std::uint64_t n = 0;
            if (!a.number(arg, n, error)) return usage(error);
            // Compared as unsigned 64-bit, so a huge number is refused before it is narrowed to
            // int.
            if (n < 1 || n > static_cast<std::uint64_t>(runner::kJourneyLevels))
                return usage("--level takes a level from 1 to " + std::to_string(runner::kJourneyLevels));
            o.level = static_cast<int>(n);
        } else if (arg == "--frame-ms") {
            if (!a.real(arg, o.frameMs, error)) return usage(error);
        } else if (arg == "--print-events") {
            o.printEvents = true;
        } else {
            return usage("unknown argument " + runner::excerpt(arg) + " for monkey");
        }
    }
    // Both are required, though the other options may be left out and keep their defaults.
    if (!seeded || !counted) return usage("monkey needs --seed N and --events M");
    o.seed = c.seed;
    o.data = c.data;
    o.frameSize = c.frameSize;
    o.journal = c.journal;
    return runner::monkeyMain(o);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command");
    const std::string command = argv[1];
    // Help is answered before the game is installed, on standard output and with code 0; a usage
    // error goes to standard error instead.
    if (command == "-h" || command == "--help" || command == "help") {
        std::cout << kUsage;
        return 0;
    }
    // Has to come before the commands, which run the game.
    shell::installGame();
    Args args(argc, argv);
    int code = 0;
    if (command == "play")
        code = play(args);
    else if (command == "tour")
        code = tour(args);
    else if (command == "monkey")
        code = monkey(args);
    else
        return usage("unknown command " + runner::excerpt(command));
    // The code is held in a variable so that the engine's process is ended before returning. A
    // command that stopped at a usage error passes through here as well.
    eng::endProcess();
    return code;
}
