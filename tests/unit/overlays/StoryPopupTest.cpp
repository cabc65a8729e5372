/*
 * Checks the popup that introduces a level: it shows the task as text, reads it aloud clip by
 * clip, then opens the level's scene. open() sets the level number, runs the popup and notes the
 * time; the tests then wait, tap or press keys and compare the journal with the table of routes.
 * The voice starts one second after opening, and the transition comes when the last clip's length
 * has passed or 0.2 s after Skip. A level number outside 1 to 15 gives a popup without text or
 * voice that leads nowhere.
 */
#include <string>
#include <vector>

#include "OverlayFixture.h"
#include "engine/Label.h"
#include "shell/StoryPopup.h"

namespace {

struct Route {
    int level;
    const char* scene;  // the class of the routed scene's first layer
    // File name and length in seconds, in playing order. The length is how long the popup waits
    // before the next clip or, after the last one, before the transition.
    std::vector<std::pair<const char*, double>> clips;
};

// The fifteen levels: where each routes and its voice-over with the lengths the chain waits.
const std::vector<Route> kRoutes = {
    {1, "Phase1", {{"Visa Procedure_intro.mp3", 12.52}}},
    {2, "Phase_1_TexiView", {{"Boarding Pass_intro_1.mp3", 7.77}, {"Boarding Pass_intro_2.mp3", 6.29}}},
    {3, "Phase2", {{"Airport Security_intro_1.mp3", 8.14}, {"Airport Security_intro_2.mp3", 7.43}}},
    {4, "Phase6_Waiting_Room_View", {{"Waiting Area_intro_1.mp3", 5.22}, {"Waiting Area_intro_2.mp3", 4.56}}},
    {5, "Phase3", {{"Plane Maintenance_intro_1.mp3", 6.52}, {"Plane Maintenance_intro_2.mp3", 5.71}}},
    {6,
     "Phase_10_Luggage_Collection",
     {{"Loading The Luggage_intro_1.mp3", 7.12}, {"Loading The Luggage_intro_2.mp3", 4.15}}},
    {7,
     "Phase5_LevelSelection",
     {{"In this flow free game, you need to take_1.mp3", 5.01},
      {"In this flow free game, you need to take_2.mp3", 7.9}}},
    {8, "Phase5", {{"Seat & Floor Cleaning_intro_1.mp3", 6.96}, {"Seat & Floor Cleaning_intro_2.mp3", 7.46}}},
    {9, "P789_Go_To_Plane", {{"Take Off_intro_1.mp3", 6.26}, {"Take Off_intro_2.mp3", 4.41}}},
    {10, "Phase4", {{"Aeroplane Simulation_intro_1.mp3", 7.15}, {"Aeroplane Simulation_intro_2.mp3", 9.68}}},
    {11,
     "Phase11_plane_insdie_view",
     {{"Angelica is now in the flight_1.mp3", 6.86},
      {"Angelica is now in the flight_2.mp3", 6.68},
      {"Let's help them to enjoy the flight service.mp3", 3.1}}},
    {12, "Phase5", {{"Air Travel Services_intro_1.mp3", 7.25}, {"Air Travel Services_intro_2.mp3", 2.66}}},
    {13, "P14_Take_Off_Bus", {{"Flight Check Out_intro_1.mp3", 7.41}, {"Flight Check Out_intro_2.mp3", 3.7}}},
    {14, "Phase6", {{"Holiday List_intro_1.mp3", 9.1}, {"Holiday List_intro_2.mp3", 5.48}}},
    {15,
     "WriteAReview",
     {{"We have given are best to entertain_1.mp3", 7.43},
      {"We have given are best to entertain_2.mp3", 6.83}}},
};

class StoryTest : public OverlayTest {
protected:
    // The popup of `levelNumber` running on its own, timed from the frame it becomes running.
    void open(int levelNumber) {
        // The number has to be in place before createScene(), since the popup takes its text,
        // clips and route from the current level.
        whichLevel = levelNumber;
        mark();
        eng::Director::instance().replaceScene(StoryPopup::createScene());
        step();
        // On failure this leaves only open(), not the test that called it, and popup stays null.
        ASSERT_EQ(runningTitle(), "StoryPopup");
        popup = static_cast<StoryPopup*>(running()->firstLayer());
        // Taken after the step that makes the popup running, so times measured from here match the
        // popup's own timers.
        opened = now();
    }
    // Gives the first transition in the journal, or null if there was none. The result points to
    // one static copy that the next call overwrites, so read it before calling again.
    const eng::JournalEvent* routed() const {
        static eng::JournalEvent found;
        const auto t = since("transition start");
        if (t.empty()) return nullptr;
        found = t[0];
        return &found;
    }

    StoryPopup* popup = nullptr;
    double opened = 0;
};

class RouteTest : public StoryTest, public ::testing::WithParamInterface<Route> {};

TEST_P(RouteTest, ReadsTheIntroClipByClipThenOpensTheLevelUnderAOneSecondIris) {
    const Route& r = GetParam();
    open(r.level);
    ASSERT_NE(StoryPopup::introFor(r.level), nullptr);
    EXPECT_EQ(popup->introText(), StoryPopup::introFor(r.level)->text);

    // Each clip starts when the one before has had its length (whole frames, so at most a frame
    // late per clip), the first at 1.0 s.
    double due = 1.0;
    for (size_t i = 0; i < r.clips.size(); ++i) {
        const double started = timeOf("sound play", r.clips[i].first);
        // A negative time means the clip has not started yet. The wait then runs to 0.1 s past its
        // due time, less what has already gone by since opening.
        if (started < 0) wait(due + 0.1 - (now() - opened));
        const double at = timeOf("sound play", r.clips[i].first) - opened;
        ASSERT_GE(at, due - kFrameEps) << r.clips[i].first;
        EXPECT_LE(at, due + static_cast<double>(i) / 60 + kFrameEps) << r.clips[i].first;
        // Counts from the real start, not the planned one, so a clip that began a frame late does
        // not make the next one look late as well.
        due = at + r.clips[i].second;
    }
    // After the loop, due is the end of the last clip, so this wait covers the transition to the
    // level.
    wait(due + 0.1 - (now() - opened));
    for (const auto& clip : r.clips) EXPECT_EQ(count("sound play", clip.first), 1) << clip.first;
    const eng::JournalEvent* t = routed();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->subject, r.scene);
    EXPECT_EQ(t->extra, "iris 1.000");
    EXPECT_GE(t->time - opened, due - kFrameEps);
    EXPECT_LE(t->time - opened, due + 1.0 / 60 + kFrameEps);
    // Opening the level stops nothing: the music and the last clip are the level's to stop.
    EXPECT_TRUE(since("sound stop-all").empty());
}

INSTANTIATE_TEST_SUITE_P(AllLevels, RouteTest, ::testing::ValuesIn(kRoutes),
                         [](const ::testing::TestParamInfo<Route>& param) {
                             // Names each case by its level, so a failure reads Level7 and not a
                             // bare index that starts at 0.
                             return "Level" + std::to_string(param.param.level);
                         });

TEST_F(StoryTest, LaysOutFiftyBelowWithTheBackgroundCentred) {
    open(3);
    EXPECT_FLOAT_EQ(popup->getScaleX(), 0.8f);
    EXPECT_EQ(popup->getPositionY(), -50);
    const eng::Rect skip = popup->skipButton()->worldBoundingBox();
    // World coordinates, after the popup's own scale and its shift of 50 down.
    EXPECT_NEAR(skip.midY(), 205.29, 1e-3);
    // The popup shrinks around the screen centre at x 512, so a button 1 unit to the right of it
    // ends up 0.8 to the right, at 512.8.
    EXPECT_NEAR(skip.midX(), 512 + (513 - 512) * 0.8, 1e-3);
    int labels = 0;
    for (eng::Node* c : popup->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c)) {
            ++labels;
            EXPECT_EQ(l->fontName(), "arial.ttf");
        }
    EXPECT_EQ(labels, 2);
    EXPECT_EQ(count("screen", "Pelvaro : StoryPopup"), 1);
}

TEST_F(StoryTest, ShowsTheHeadingAndTheLevelsTaskAsWritten) {
    open(11);
    std::vector<std::string> texts;
    for (eng::Node* c : popup->getChildren())
        if (auto* l = dynamic_cast<eng::Label*>(c)) texts.push_back(l->getString());
    // Compared letter by letter and in child order, heading first; the spelling is part of what is
    // checked, so a change to the popup's text must be made here too.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "Introduction",
                  "Angelica is now in the flight. There are certain flight service which is given to the "
                  "flight passangers. This services includes like beverages, snacks, music, cushion for "
                  "sleep and safety. Let's help them to enjoy the flight service."}));
}

class OutOfRangeTest : public StoryTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutOfRangeTest, ShowsNoTextPlaysNothingAndNeverLeaves) {
    open(GetParam());
    EXPECT_EQ(popup->introText(), "");
    // Gets past the first second, in which Skip is deaf, so that the first tap is heard and makes
    // its sound while the second stays silent.
    wait(1.5);
    tapNode(popup->skipButton());
    wait(1.0);
    tapNode(popup->skipButton());
    wait(20.0);
    EXPECT_EQ(routed(), nullptr);
    EXPECT_EQ(runningTitle(), "StoryPopup");
    // The one sound is the first Skip's tap.
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"Other button.mp3"}));
}

// 0 and 16 are the nearest numbers outside the fifteen levels; -1 covers negative ones.
INSTANTIATE_TEST_SUITE_P(Levels, OutOfRangeTest, ::testing::Values(0, 16, -1));

TEST_F(StoryTest, SkipDuringTheFirstSecondDoesNothing) {
    open(2);
    step(20);
    tapNode(popup->skipButton());
    EXPECT_EQ(count("sound play", "Other button.mp3"), 0);
    // Goes on to about 1.3 s after opening: the first clip has started on time, so the early tap
    // neither skipped nor delayed it.
    wait(1.0);
    EXPECT_EQ(count("sound play", "Boarding Pass_intro_1.mp3"), 1);
    EXPECT_EQ(routed(), nullptr);
}

// Skip at a moment after the first second: seconds after opening.
class SkipTest : public StoryTest, public ::testing::WithParamInterface<double> {};

// Level 11 has three clips, starting at about 1.0, 7.86 and 14.54 s, and its chain ends at about
// 17.64 s. The tested moments fall between these points, so Skip has to cancel a different
// remainder of the chain each time.
TEST_P(SkipTest, CutsTheVoiceAndOpensTheLevelTwoTenthsLater) {
    open(11);
    wait(GetParam());
    const auto introClips = [this] {
        int n = 0;
        // Index 10 is the row of level 11, the level opened above.
        for (const auto& clip : kRoutes[10].clips) n += count("sound play", clip.first);
        return n;
    };
    // Depends on the moment of the tap: 1 at 3.0 s, for example, and 3 at 15.5 s.
    const int clipsBefore = introClips();
    tapNode(popup->skipButton());
    const double tapped = timeOf("sound play", "Other button.mp3");
    ASSERT_GE(tapped, 0);
    EXPECT_EQ(since("sound stop-all").size(), 1u);
    for (const auto& e : since("sound play")) {
        if (e.subject != "Other button.mp3") {
            EXPECT_FALSE(isPlaying(e.subject)) << e.subject;
        }
    }
    wait(0.5);
    const eng::JournalEvent* t = routed();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->subject, "Phase11_plane_insdie_view");
    EXPECT_EQ(t->extra, "iris 1.000");
    EXPECT_NEAR(t->time - tapped, 0.2, kFrameEps);
    // Longer than the whole chain of about 17.64 s, so a clip or transition left scheduled would
    // show up in the checks below.
    wait(20.0);
    // No clip started after the tap.
    EXPECT_EQ(introClips(), clipsBefore);
    EXPECT_EQ(since("transition start").size(), 1u);
}

// During clip 1, just after clip 2 began, during clips 2 and 3, and just before the chain ends.
INSTANTIATE_TEST_SUITE_P(Moments, SkipTest, ::testing::Values(1.0, 3.0, 7.9, 15.5, 17.6));

TEST_F(StoryTest, ASecondSkipDoesNothing) {
    open(4);
    wait(2.0);
    tapNode(popup->skipButton());
    // Three frames are 0.05 s, so the second tap falls inside the 0.2 s before the transition,
    // while the popup is still on screen.
    step(3);
    tapNode(popup->skipButton());
    wait(1.0);
    EXPECT_EQ(count("sound play", "Other button.mp3"), 1);
    EXPECT_EQ(since("transition start").size(), 1u);
}

TEST_F(StoryTest, TapsBesideSkipNeverDoAnything) {
    open(1);
    wait(2.0);
    for (eng::Vec2 p : {eng::Vec2{100, 100}, eng::Vec2{512, 400}, eng::Vec2{900, 700}}) tap(p);
    EXPECT_EQ(count("sound play", "Other button.mp3"), 0);
    EXPECT_EQ(count("sound play", "Visa Procedure_intro.mp3"), 1);
    EXPECT_TRUE(isPlaying("Visa Procedure_intro.mp3"));
}

TEST_F(StoryTest, BackNeverDoesAnything) {
    open(1);
    // The presses fall on both sides of the first second: one before the voice starts, one while
    // it is speaking.
    for (double t : {0.5, 2.0}) {
        wait(t);
        // Leaves out the clip that starts during the second wait, so that only a sound caused by
        // the key would count.
        mark();
        eng::Director::instance().queueKey(eng::KeyCode::Back, true);
        step();
        EXPECT_TRUE(soundsPlayed().empty());
        EXPECT_EQ(routed(), nullptr);
    }
}

TEST_F(StoryTest, NavigateToPhaseCalledOutOfRangeStaysPut) {
    open(5);
    // Changed after opening: the popup was built for level 5, which has a route, so staying put
    // shows that navigateToPhase goes by the level number at the time of the call.
    whichLevel = 16;
    popup->navigateToPhase();
    step();
    EXPECT_EQ(routed(), nullptr);
}

}  // namespace
