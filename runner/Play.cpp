/*
 * Runs play scripts in turn, each on a process state reset just before it, and turns every run
 * into an exit code. playScript parses first, then opens the settings folder, resets the process
 * and only then builds the Runner, because a Runner takes the journal's end as its starting point
 * when it is constructed.
 */
#include "runner/Play.h"

#include <iostream>
#include <memory>

#include "engine/Log.h"
#include "runner/Runner.h"
#include "runner/Session.h"

namespace runner {

int playScript(const std::string& path, const PlayOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    std::ostream& err = options.err ? *options.err : std::cerr;
    // A script that cannot be read runs nothing, not even a fresh process.
    std::vector<ParseError> errors;
    const std::vector<Command> commands = parseScriptFile(path, errors);
    if (!errors.empty()) {
        for (const ParseError& e : errors) err << formatError(e) << '\n';
        return kScriptError;
    }
    DataFolder folder(options.data);
    if (!folder.ok()) {
        err << path << ": cannot make a settings folder" << (options.data ? " at " + *options.data : "")
            << '\n';
        return kScriptError;
    }
    freshProcess(folder.path(), options.seed, options.frameSize);
    // Declared before the runner, so it is destroyed after it; null when no echo is wanted.
    std::unique_ptr<JournalEcho> echo;
    if (options.journal) echo = std::make_unique<JournalEcho>(out);
    RunnerOptions ro;
    ro.out = &out;
    ro.err = &err;
    ro.seed = options.seed;
    Runner runner(ro);
    int code = runner.run(commands, path);
    // A road that names an asset that is not there silently skips a step: that fails too.
    if (code == kPassed && eng::Log::instance().missingCount() > 0) {
        err << path << ": the game named what it cannot use: " << eng::Log::instance().missingLines().front()
            << '\n';
        printEngineCauses(err);
        // Only a passed run is turned here; one that failed keeps its code, and Runner::run has
        // already printed its causes.
        code = kFailed;
    }
    out.flush();
    return code;
}

int playScripts(const std::vector<std::string>& paths, const PlayOptions& options) {
    std::ostream& out = options.out ? *options.out : std::cout;
    int worst = kPassed;
    for (const std::string& path : paths) {
        const int code = playScript(path, options);
        if (paths.size() > 1) {
            out << (code == kPassed ? "pass  " : code == kFailed ? "FAIL  " : "ERROR ") << path << '\n';
        }
        // Relies on kPassed < kFailed < kScriptError: codes 1, 2, 0 give 2, and an empty list
        // gives 0.
        if (code > worst) worst = code;
    }
    return worst;
}

}  // namespace runner
