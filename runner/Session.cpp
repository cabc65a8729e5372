#include "runner/Session.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace runner {

DataFolder::DataFolder(const std::optional<std::string>& given) {
    if (given) {
        std::error_code ec;
        std::filesystem::create_directories(*given, ec);
        if (std::filesystem::is_directory(*given, ec)) path_ = *given;
        return;
    }
    // In memory where there is such a place: every flush of the store syncs its file, and on a
    // disk that costs milliseconds a frame for a folder that is thrown away afterwards.
    std::error_code ec;
    std::string base = "/dev/shm";
    if (access(base.c_str(), W_OK | X_OK) != 0) base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string templ = base + "/pelvaro-run-XXXXXX";
    if (const char* made = mkdtemp(templ.data())) {
        path_ = made;
        temporary_ = true;
    }
}

DataFolder::~DataFolder() {
    if (!temporary_) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void freshProcess(const std::string& folder, std::uint64_t seed, const eng::Size& frameSize) {
    auto& d = eng::Director::instance();
    // The previous run's state goes before anything is logged: opening the store may say why it
    // could not be read, and that line is this run's.
    d.reset();
    eng::Journal::instance().clear();
    eng::Log::instance().clear();
    eng::Settings::instance().open(folder);
    d.setWritablePath(folder);
    d.setNextFrameSize(frameSize.width, frameSize.height);
    eng::newProcess(seed);
    d.restartClock();
    // What tearing down the previous run's scenes recorded is not this run's either.
    eng::Journal::instance().clear();
}

JournalEcho::JournalEcho(std::ostream& out)
    : handle_(eng::Journal::instance().addObserver(
          [&out](const eng::JournalEvent& e) { out << eng::Journal::format(e) << '\n'; })) {}

JournalEcho::~JournalEcho() { eng::Journal::instance().removeObserver(handle_); }

}  // namespace runner
