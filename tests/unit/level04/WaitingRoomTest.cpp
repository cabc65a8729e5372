// The waiting room where a play script cannot look: the passengers' animation tracks after taps,
// the queues and live objects over an hour in the room, and skeletons drawn without headphones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../common/LevelTest.h"
#include "engine/Assets.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Journal.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "levels/departure/Phase6_Waiting_Room_View.h"
#include "runner/Runner.h"
#include "runner/Selectors.h"
#include "runner/Session.h"
#include "shell/GameBinding.h"

namespace {

using Room = Phase6_Waiting_Room_View;

// Frame 1050 at 60 frames a second. The bottom left passenger is flagged asleep by now, so a
// single tap wakes him.
constexpr double kThinking = 17.5;  // the bubble has begun to grow
// Tests that need the bubble's full size, or a tap on it that counts, first step to this moment.
constexpr double kBubbleGrown = 19.0;

// The room's people and things, found as a play script finds them.
eng::SkeletonNode* walkingHeroine() { return LevelTest::skeleton("airport_side_final"); }
eng::SkeletonNode* seatedHeroine() { return LevelTest::skeleton("Girl_1"); }
eng::SkeletonNode* topLeft() { return LevelTest::skeleton("Boy_3"); }
eng::SkeletonNode* bottomLeft() { return LevelTest::skeleton("Boy_1"); }
eng::SkeletonNode* topRight() { return LevelTest::skeleton("Girl_2"); }
eng::SkeletonNode* bottomRight() { return LevelTest::skeleton("Boy_2"); }
eng::Sprite* bubble() { return LevelTest::sprite("P6_thinking--bubble.png"); }
eng::Sprite* windowWalker() { return LevelTest::sprite("P6_9.png"); }
// A sleeper's sleep particles: the particle system it carries.
eng::ParticleSystem* sleepOf(eng::SkeletonNode* sleeper) {
    // Takes the first child that is a particle system. A figure without one gives null, which the
    // callers below use without a check, so they are meant for the two sleepers only.
    for (eng::Node* n : sleeper->getChildren())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) return p;
    return nullptr;
}
eng::ParticleSystem* bottomLeftSleep() { return sleepOf(bottomLeft()); }
eng::ParticleSystem* topLeftSleep() { return sleepOf(topLeft()); }

// Keeps its own clock: elapsed_ counts the frames since start(), so tests can name moments in
// seconds of the scene. That holds only while all stepping and tapping goes through the helpers
// here. They are public because the set-ups of the hour-long test call them through a plain
// WaitingRoomTest pointer, which protected access would refuse even to a derived test.
class WaitingRoomTest : public LevelTest {
protected:
public:
    Room* start() {
        // Taken before the scene exists, so that everything it reports counts, while the popup of
        // a room started earlier in the same test does not.
        journalFrom_ = eng::Journal::instance().size();
        Room* room = startScene<Room>(Room::createScene());
        elapsed_ = 0;
        return room;
    }

    // Steps on to `seconds` after the scene started.
    void until(double seconds) {
        // Rounded to the nearest frame, so a product that falls just short of a whole number loses
        // none. From frame 300, until(19) steps 1140 - 300 = 840 frames.
        const int frames = static_cast<int>(std::lround(seconds * 60)) - elapsed_;
        // A moment already passed steps nothing: the clock never runs backwards, and a late call
        // returns at once.
        if (frames > 0) step(frames);
    }
    void step(int frames) {
        eng::stepFrames(frames);
        elapsed_ += frames;
    }

    // A tap takes two frames of the scene's time.
    void tapAt(const eng::Vec2& p) {
        // The base name is needed, or this would call itself without end. Its frames have already
        // run when it returns, so the clock is only brought up to date.
        LevelTest::tapAt(p);
        elapsed_ += 2;
    }
    // Hides the inherited tapNode, whose frames would go uncounted. The centre is looked up at
    // each tap, so repeated taps follow a figure that moves.
    void tapNode(const eng::Node* node) { tapAt(runner::centreOf(node)); }
    void tapTimes(const eng::Node* node, int times) {
        for (int i = 0; i < times; ++i) tapNode(node);
    }

    // Reported since the scene started.
    bool reported(const std::string& screen) const { return LevelTest::reported(screen, journalFrom_); }

    // The order is fixed: the queue lengths at one minute and at one hour are paired by index.
    static std::vector<eng::SkeletonNode*> skeletons(Room* /*room*/) {
        return {walkingHeroine(), seatedHeroine(), topLeft(), bottomLeft(), topRight(), bottomRight()};
    }

    int elapsed_ = 0;
    size_t journalFrom_ = 0;
};

// One passenger's case. The figure is looked up through a function because every case starts a new
// room, and a pointer taken earlier would belong to a room already replaced.
struct Reaction {
    const char* who;
    double at;  // seconds into the scene
    std::function<eng::SkeletonNode*(Room*)> tapped;
    std::function<void(Room*)> check;
};

// Every case gets a fresh room, so the tap count starts at zero. Two taps are only counted; the
// third sets the count back to zero and brings the reaction, which is checked without any further
// step.
TEST_F(WaitingRoomTest, PassengersReactOnTheThirdTap) {
    const Reaction reactions[] = {
        {"heroine", kBubbleGrown, [](Room* /*r*/) { return seatedHeroine(); },
         [](Room* /*r*/) {
             // Seated and walking heroine are two skeletons for one person, so a tap on the seated
             // one must set the same reaction on both. Their queues differ: nine entries for the
             // seated one, a single one for the walking one.
             EXPECT_EQ(current(seatedHeroine()), "user_hit_on_charecter_face_when_site");
             EXPECT_EQ(current(walkingHeroine()), "user_hit_on_charecter_face_when_site");
             std::vector<std::string> seated(7, "put_the_bag_and_sit_idle");
             seated.push_back("put_the_bag_and_sit_idle_looking_around_happy*");
             seated.push_back("put_the_bag_and_sit_idle*");
             EXPECT_EQ(queued(seatedHeroine()), seated);
             EXPECT_EQ(queued(walkingHeroine()),
                       std::vector<std::string>{"put_the_bag_and_sit_idle_looking_around_happy*"});
         }},
        {"bottom right", 12.0, [](Room* /*r*/) { return bottomRight(); },
         [](Room* /*r*/) {
             EXPECT_EQ(current(bottomRight()), "on_chair_user_hit_on_face");
             EXPECT_EQ(queued(bottomRight()),
                       (std::vector<std::string>{
                           "on_chair_idle_iblink", "on_chair_idle", "on_chair_idle_looking_arround",
                           "on_chair_idle_iblink", "on_chair_idle", "on_chair_idle_iblink",
                           "on_chair_idle_looking_arround", "on_chair_idle_iblink*", "on_chair_idle*"}));
         }},
        {"bottom left", 5.0, [](Room* /*r*/) { return bottomLeft(); },
         [](Room* r) {
             EXPECT_EQ(current(bottomLeft()), "Seating_Happy_EB");
             // His sleep particles must be off while he is awake, and his random looks must be
             // scheduled again.
             EXPECT_FALSE(bottomLeftSleep()->isActive());
             EXPECT_TRUE(r->isScheduled(&Room::RandomAnimation));
         }},
        {"top left", 5.0, [](Room* /*r*/) { return topLeft(); },
         [](Room* r) {
             // Behind whatever he plays, or at once when his last entry has ended.
             EXPECT_EQ(topLeft()->queueOf(0).back()->name(), "Seating_Looking_Around");
             EXPECT_FALSE(topLeftSleep()->isActive());
             EXPECT_TRUE(r->isScheduled(&Room::LeftTopAnimation));
         }},
    };
    for (const Reaction& reaction : reactions) {
        SCOPED_TRACE(reaction.who);
        Room* room = start();
        ASSERT_NE(room, nullptr);
        until(reaction.at);
        eng::SkeletonNode* tapped = reaction.tapped(room);
        tapTimes(tapped, 2);
        EXPECT_EQ(room->tapCount(), 2);
        tapNode(tapped);
        EXPECT_EQ(room->tapCount(), 0);
        reaction.check(room);
    }
}

// The playlist is replaced at each run, not added to: 40 entries wait behind the look around every
// time. Were the runs to append, the queue would grow with every second.
TEST_F(WaitingRoomTest, TopLeftPassengerRestartsHisPlaylistEverySecondAfterHisReaction) {
    start();
    until(5.0);
    tapTimes(topLeft(), 3);
    // The first run comes 10 s later, then one every second: each sets the look around anew.
    for (int run = 0; run < 3; ++run) {
        step(run == 0 ? 10 * 60 : 60);
        EXPECT_EQ(current(topLeft()), "Seating_Looking_Around") << "run " << run;
        EXPECT_EQ(queued(topLeft()).size(), 40u) << "run " << run;
        EXPECT_EQ(queued(topLeft()).back(), "Seating_Sleep");
    }
}

// The room keeps one tap count for all passengers. Two taps on one and a third on another make
// three, and the reaction belongs to whoever takes the third.
TEST_F(WaitingRoomTest, TapsCountAcrossPassengers) {
    Room* room = start();
    until(5.0);
    tapTimes(bottomRight(), 2);
    tapNode(bottomLeft());
    EXPECT_EQ(current(bottomLeft()), "Seating_Happy_EB");
    EXPECT_NE(current(bottomRight()), "on_chair_user_hit_on_face");
    EXPECT_EQ(room->tapCount(), 0);
}

// Asleep and flagged, he needs one tap instead of three. The flag is good for one waking: after he
// dozes off again he looks the same, with particles on and random looks stopped, but
// bottomLeftAsleep() is no longer what wakes him.
TEST_F(WaitingRoomTest, SleepingNeighbourWakesOnTheFirstTapAndDozesOffAgain) {
    Room* room = start();
    until(kThinking);
    ASSERT_TRUE(room->bottomLeftAsleep());
    EXPECT_EQ(current(bottomLeft()), "Seating_Sleep");
    EXPECT_FALSE(room->isScheduled(&Room::RandomAnimation));

    tapNode(bottomLeft());
    EXPECT_FALSE(room->bottomLeftAsleep());
    EXPECT_EQ(current(bottomLeft()), "Seating_Happy_EB");
    EXPECT_EQ(queued(bottomLeft()), (std::vector<std::string>{"Seating_Idle*", "Seating_Idle_EB*"}));
    EXPECT_FALSE(bottomLeftSleep()->isActive());
    EXPECT_TRUE(room->isScheduled(&Room::RandomAnimation));

    step(22 * 60);
    EXPECT_EQ(current(bottomLeft()), "Seating_Sleep");
    EXPECT_TRUE(bottomLeftSleep()->isActive());
    EXPECT_FALSE(room->isScheduled(&Room::RandomAnimation));

    // No longer flagged: one tap does not wake him.
    tapNode(bottomLeft());
    // Half a second more, so that a reaction which came late would show as well.
    step(30);
    EXPECT_EQ(current(bottomLeft()), "Seating_Sleep");
    EXPECT_TRUE(bottomLeftSleep()->isActive());
}

TEST_F(WaitingRoomTest, BubbleTakesTapsOnlyOnceSheThinks) {
    Room* room = start();
    // Where the grown bubble shows.
    until(kBubbleGrown);
    const eng::Vec2 bubbleAt = runner::centreOf(bubble());

    // The first room only served to measure where the grown bubble stands. A second one is needed
    // to tap that same point at earlier moments, the last of them half a second before kThinking.
    room = start();
    for (double t : {5.0, 12.0, 17.0}) {
        until(t);
        tapAt(bubbleAt);
        EXPECT_FALSE(room->isScheduled(&Room::takeBag)) << "at " << t;
    }
    until(kBubbleGrown);
    tapAt(bubbleAt);
    EXPECT_TRUE(room->isScheduled(&Room::takeBag));
    // One frame over a second after the tap, takeBag has done its work: the bubble is gone and the
    // heroine's own tap reaction is disarmed.
    step(61);
    EXPECT_FALSE(bubble()->isVisible());
    EXPECT_FALSE(room->heroineReactionArmed());
    // Hidden, it takes no more taps.
    tapAt(bubbleAt);
    EXPECT_FALSE(room->isScheduled(&Room::takeBag));
}

TEST_F(WaitingRoomTest, WindowWalkerFacesTheWayHeWalks) {
    start();
    eng::Sprite* walker = windowWalker();
    // 5 s wait, 4 s to the right, 5 s wait, 4 s back: 18 s a round.
    struct Moment {
        // During a wait the range is one unit either side of the resting place; during a walk it
        // only spans the way. At 12 s he stands at 1200 and has already turned, as the walk ended
        // at 9 s. The moments 21 and 25 are 3 and 7 one round later.
        double at;
        bool flipped;
        float minX, maxX;
    };
    const Moment moments[] = {{3, false, -101, -99},  {7, false, 0, 1200},    {12, true, 1199, 1201},
                              {16, true, -100, 1200}, {21, false, -101, -99}, {25, false, 0, 1200}};
    for (const Moment& m : moments) {
        until(m.at);
        EXPECT_EQ(walker->isFlippedX(), m.flipped) << "at " << m.at;
        EXPECT_GE(walker->getPositionX(), m.minX) << "at " << m.at;
        EXPECT_LE(walker->getPositionX(), m.maxX) << "at " << m.at;
    }
}

// An hour in the room against its first minute.
struct Stay {
    // A set-up must be done before the first minute is over, since until(60) cannot go back. The
    // longest here ends shortly after 42 s.
    const char* what;
    std::function<void(WaitingRoomTest*, Room*)> setUp;
};

TEST_F(WaitingRoomTest, AnHourInTheRoomHoldsNoMoreThanItsFirstMinute) {
    const Stay stays[] = {
        {"no touch at all", [](WaitingRoomTest*, Room*) {}},
        {"the neighbour's looks restarted for good",
         [](WaitingRoomTest* t, Room* r) {
             t->until(kBubbleGrown);
             t->tapNode(bottomLeft());  // wakes him; he dozes off again 22 s later
             t->until(kBubbleGrown + 23);
             t->tapTimes(bottomLeft(), 3);  // restarts his looks with nothing to stop them
             ASSERT_TRUE(r->isScheduled(&Room::RandomAnimation));
         }},
        {"after she has left",
         [](WaitingRoomTest* t, Room* /*r*/) {
             t->until(kBubbleGrown);
             t->tapNode(bubble());
             t->until(kBubbleGrown + 20);
             ASSERT_TRUE(t->reported("Pelvaro : WellDonePopup"));
             ASSERT_FALSE(seatedHeroine()->isVisible());
         }},
    };
    // A batch is queued only below the limit; the longest is the heroine's thirteen.
    const size_t bound = Room::kIdleQueueLimit - 1 + 13;
    // Each stay is a new room, measured at one minute and again at one hour.
    for (const Stay& stay : stays) {
        SCOPED_TRACE(stay.what);
        Room* room = start();
        ASSERT_NE(room, nullptr);
        stay.setUp(this, room);
        until(60);
        // The live objects must be exactly as many an hour in, not merely few: anything created
        // each round and not released would add up over 59 minutes.
        const size_t liveAtOneMinute = eng::Ref::liveCount();
        std::vector<size_t> queuesAtOneMinute;
        for (eng::SkeletonNode* s : skeletons(room)) queuesAtOneMinute.push_back(s->queuedCount(0));

        size_t longest = 0;
        // From frame 3600, 3540 steps of one second end exactly on frame 216000. The queues are
        // sampled after each step.
        while (elapsed_ < 3600 * 60) {
            step(60);
            for (eng::SkeletonNode* s : skeletons(room)) longest = std::max(longest, s->queuedCount(0));
        }
        EXPECT_LE(longest, bound);
        EXPECT_EQ(eng::Ref::liveCount(), liveAtOneMinute);
        std::vector<size_t> queuesAtOneHour;
        for (eng::SkeletonNode* s : skeletons(room)) queuesAtOneHour.push_back(s->queuedCount(0));
        // For the reader only. The checks are on the longest queue and the live objects, not on
        // the single queue lengths printed here.
        std::printf("[ figures  ] %s: live %zu at 1 min, %zu at 1 h; longest queue %zu; queues 1 min/1 h:",
                    stay.what, liveAtOneMinute, eng::Ref::liveCount(), longest);
        for (size_t i = 0; i < queuesAtOneHour.size(); ++i)
            std::printf(" %zu/%zu", queuesAtOneMinute[i], queuesAtOneHour[i]);
        std::printf("\n");

        // Nothing is stuck: the bubble still sends her off, or she has gone already.
        if (bubble()->isVisible()) {
            // Reached in the first two stays; in the third the bubble has been hidden since the
            // tap on it.
            tapNode(bubble());
            until(3600 + 20);
            EXPECT_TRUE(reported("Pelvaro : WellDonePopup"));
        }
    }
}

// Art without headphones: the room leaves slots alone that a skeleton does not have.
TEST_F(WaitingRoomTest, SkeletonsWithoutHeadphoneSlotsPlayThrough) {
    namespace fs = std::filesystem;
    // The art is changed in a copy inside the test's own folder, so the real assets stay as they
    // are for other tests.
    const fs::path copy = fs::path(folder_->path()) / "assets";
    fs::copy(eng::Assets::instance().folder(), copy, fs::copy_options::recursive);
    for (const char* name : {"Girl_1", "Girl_2", "Boy_1", "Boy_2"}) {
        const fs::path file = copy / "skeletons" / (std::string(name) + ".json");
        nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
        // An empty list, not a missing key: the skeleton still loads but has no slot at all, so
        // every findSlot on it gives null.
        data["slots"] = nlohmann::json::array();
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete on disk before the assets are loaded from it.
        std::ofstream(file) << data.dump();
    }
    // The assets are one shared instance that outlives this test, so the folder is kept to be
    // loaded again at the end.
    const std::string original = eng::Assets::instance().folder();
    eng::Assets::instance().load(copy.string());

    // Only after the load, so that the room builds its skeletons from the changed files. The null
    // slot below proves that it did.
    Room* room = start();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(seatedHeroine()->findSlot("Tool/Headphone_L"), nullptr);
    until(kBubbleGrown);
    tapNode(bubble());
    until(kBubbleGrown + 20);
    EXPECT_TRUE(reported("Pelvaro : WellDonePopup"));
    eng::Assets::instance().load(original);
}

TEST_F(WaitingRoomTest, HeadphonesAreHiddenOnTheSeatedFiguresOnly) {
    start();
    for (eng::SkeletonNode* s : {seatedHeroine(), topRight(), bottomLeft(), bottomRight()}) {
        SCOPED_TRACE(s->skeletonName());
        for (const char* slot : {"Tool/Headphone_L", "Tool/Headphone_R"}) {
            ASSERT_NE(s->findSlot(slot), nullptr);
            // Hidden means that the slot is there but fully transparent. The drink, still at full
            // alpha, shows that single slots are hidden and not the whole set of tools.
            EXPECT_EQ(s->findSlot(slot)->color.a, 0.0f);
        }
        EXPECT_EQ(s->findSlot("Tool/Drink")->color.a, 1.0f);
    }
}

}  // namespace
