#pragma once
// `pelvaro tour`: the journey as far as it is built, told as a timeline.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/Random.h"
#include "engine/Types.h"

namespace runner {

constexpr int kJourneyLevels = 15;

// Where the roads are: "<dir>/menus.play" and "<dir>/levelNN.play" (NN two digits).
std::string defaultRoadsDir();
std::string levelRoad(const std::string& dir, int level);
std::string menusRoad(const std::string& dir);

struct TourOptions {
    std::string roadsDir = defaultRoadsDir();
    std::uint64_t seed = eng::kDefaultSeed;
    std::optional<std::string> data;  // one settings folder for every road, kept
    eng::Size frameSize{1024, 768};
    bool journal = false;  // the whole journal instead of the timeline
    std::ostream* out = nullptr;
};

// The opening (launch and the title menu), the menus road and each level's road, each on a
// fresh process state. The result is the worst road's ExitCode; levels without a road are
// reported as not built yet.
int runTour(const TourOptions& options);

}  // namespace runner
