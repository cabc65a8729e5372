// The random player of the runner seldom drives the cab far enough to reach the later steps.
// Here random touches are thrown at every step of the level once the road has led there: no
// crash, no sanitizer report, no missing asset, and the level stays in its scenes or is left
// by a Menu or the well-done popup.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "Level02Fixture.h"
#include "runner/Selectors.h"

namespace {

const char* const kDrive = "wait 1\nhold 960 567 12.5\n";
const char* const kDoorAndGirl = "tap 418 354\ndrag 418 354 126 200 0.5\n";
const char* const kFare =
    "tap 596 340\nwait 5.5\ndrag 825 60 120 100 0.5\ndrag 890 60 120 100 0.5\ndrag 955 60 120 100 0.5\n"
    "wait 4.5\n";
const char* const kTrunk =
    "tap 286 265\nwait 0.6\ntap 512 384\ndrag 410 426 410 250 0.5\ndrag 546 414 546 250 0.5\nwait 1.2\n"
    "tap 478 633\nwait 3\n";
const char* const kWalk = "tap 126 200\nwait 5\ntap 955 368\nwait 2.6\n";
const char* const kCard = "wait 13\ndrag 472 468 97 204 0.5\nwait 4.2\n";
const char* const kButton = "tap 901 51\nwait 3\n";
const char* const kStamp = "drag 806 177 560 271 0.5\nwait 1.6\n";

// A small fixed generator, so that a seed plays the same everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : s_(seed) {}
    std::uint32_t next() {
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }

private:
    std::uint64_t s_;
};

class RandomPlayTest : public Level02Test, public ::testing::WithParamInterface<int> {
protected:
    // A point anywhere but on the overlay's Menu, which would end the play at once; half the
    // time on something the player can see.
    std::string point(Dice& d) {
        eng::Vec2 p;
        do {
            p = pick(d);
        } while (p.x < 110 && p.y > 640);
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    }
    static eng::Vec2 pick(Dice& d) {
        if (d.below(2)) {
            std::vector<eng::Node*> shown;
            for (eng::Node* n : runner::frontToBack(eng::Director::instance().getRunningScene())) {
                const eng::Rect box = n->worldBoundingBox();
                if (!box.empty() && box.intersectsRect(eng::Rect(0, 0, 1024, 768))) shown.push_back(n);
            }
            if (!shown.empty()) {
                const eng::Vec2 c =
                    runner::centreOf(shown[static_cast<size_t>(d.below(static_cast<int>(shown.size())))]);
                return {std::min(std::max(c.x, 0.0f), 1023.0f), std::min(std::max(c.y, 0.0f), 767.0f)};
            }
        }
        return {static_cast<float>(d.below(1024)), static_cast<float>(d.below(768))};
    }

    // Random input until the events run out or the level has been left.
    void randomInput(Dice& d, int events) {
        for (int i = 0; i < events && inLevel(); ++i) {
            std::string line;
            switch (d.below(8)) {
                case 0:
                case 1:
                    line = "tap " + point(d);
                    break;
                case 2:
                    line = "drag " + point(d) + " " + point(d) + " 0." + std::to_string(1 + d.below(9));
                    break;
                case 3:
                    line = "press " + point(d) + "\nmove-by " + std::to_string(d.below(400) - 200) + " " +
                           std::to_string(d.below(400) - 200) + " 0.3\ncancel";
                    break;
                case 4:
                    line = "hold " + point(d) + " " + std::to_string(d.below(3)) + ".5";
                    break;
                case 5:
                    line = "back";
                    break;
                case 6:
                    line = "frames " + std::to_string(1 + d.below(5));
                    break;
                default:
                    line = "wait 0." + std::to_string(d.below(10));
                    break;
            }
            play(line);
            if (HasFatalFailure()) return;
        }
        play("wait 20");
    }

    static bool inLevel() {
        const std::string t = eng::Director::instance().getRunningScene()->title();
        return t == "Phase_1_TexiView" || t == "Phase_2_Boarding_Counter_View";
    }
    static std::string scene() { return eng::Director::instance().getRunningScene()->title(); }
};

}  // namespace

TEST_P(RandomPlayTest, EveryStepTakesRandomTouches) {
    const std::vector<std::vector<const char*>> roads = {
        {kDrive},
        {kDrive, kDoorAndGirl},
        {kDrive, kDoorAndGirl, kFare},
        {kDrive, kDoorAndGirl, kFare, kTrunk},
        {kDrive, kDoorAndGirl, kFare, kTrunk, kWalk},
        {kDrive, kDoorAndGirl, kFare, kTrunk, kWalk, kCard},
        {kDrive, kDoorAndGirl, kFare, kTrunk, kWalk, kCard, kButton},
        {kDrive, kDoorAndGirl, kFare, kTrunk, kWalk, kCard, kButton, kStamp},
    };
    for (size_t step = 0; step < roads.size(); ++step) {
        SCOPED_TRACE("random input after step " + std::to_string(step));
        start<Phase_1_TexiView>();
        for (const char* part : roads[step]) play(part);
        ASSERT_TRUE(inLevel()) << scene();
        Dice d(static_cast<std::uint64_t>(GetParam()) * 1000 + step);
        randomInput(d, 300);
        const std::string where = scene();
        // Left by a Menu, or replayed from the well-done popup.
        EXPECT_TRUE(inLevel() || where == "LevelScreen" || where == "StoryPopup") << where;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayTest, ::testing::Values(1, 2, 3));
