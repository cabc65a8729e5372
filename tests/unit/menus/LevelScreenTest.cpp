/*
 * Opens the level screen in a launched game and checks its paging, tile layout, idle pulses and
 * answers to touches. The tests go through open, which sets the global whichLevel, runs a scene
 * built around a probe subclass and keeps that layer in screen for direct reading. Results come
 * from node positions, opacities and running actions, or from journal events counted since a mark
 * taken just before the input. Touches queued with no step between them are handled in one frame,
 * which the double-touch tests depend on.
 */
#include <set>
#include <string>
#include <vector>

#include "MenusFixture.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "shell/LevelScreen.h"
#include "shell/globals.h"

namespace {

// Adds no behaviour: the using-declarations only make inherited members public. The scene must be
// built around this class, because layerOf casts to it and would give null for a plain
// LevelScreen.
class ProbeLevelScreen : public LevelScreen {
public:
    using LevelScreen::AddMoreAppButton;
    using LevelScreen::home_;
    using LevelScreen::next_;
    using LevelScreen::page_;
    using LevelScreen::previous_;
    using LevelScreen::tiles_;
};

class MenusLevelScreenTest : public MenusTest {
protected:
    // whichLevel is set before the scene is built because the opening page follows from it. A
    // failing ASSERT_NE leaves open, not the test that called it.
    void open(int level) {
        whichLevel = level;
        scene = eng::sceneWith<ProbeLevelScreen>();
        run(scene);
        screen = layerOf<ProbeLevelScreen>(scene);
        ASSERT_NE(screen, nullptr);
    }
    // The levels whose tiles are on screen.
    std::vector<int> shownLevels() const {
        std::vector<int> shown;
        // The index into tiles_ is the level number itself, so entry 0 is skipped. A tile off the
        // current page is told by its x, at kParked or beyond, not by its visibility.
        for (int level = 1; level <= LevelScreen::kLevels; ++level)
            if (screen->tiles_[level]->getPositionX() < LevelScreen::kParked) shown.push_back(level);
        return shown;
    }
    eng::Scene* scene = nullptr;
    ProbeLevelScreen* screen = nullptr;
};

struct PageCase {
    int whichLevel;
    int page;
    std::vector<int> shown;
    int previous, next;  // opacities
};

class MenusOpeningPageTest : public MenusLevelScreenTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(MenusOpeningPageTest, OpensOnThePageOfTheLastLevelChosen) {
    const PageCase& c = GetParam();
    open(c.whichLevel);
    EXPECT_EQ(screen->page_, c.page);
    EXPECT_EQ(shownLevels(), c.shown);
    EXPECT_EQ(screen->previous_->getOpacity(), c.previous);
    EXPECT_EQ(screen->next_->getOpacity(), c.next);
}

// Pages hold four tiles: level 10 gives page (10 - 1) / 4 + 1 = 3 with levels 9 to 12, and the
// last page has only 13 to 15. An arrow with no page behind it has opacity 150, otherwise 255. The
// values 0, 16 and -3 lie outside 1 to 15 and open page 1.
INSTANTIATE_TEST_SUITE_P(
    Pages, MenusOpeningPageTest,
    ::testing::Values(PageCase{1, 1, {1, 2, 3, 4}, 150, 255}, PageCase{4, 1, {1, 2, 3, 4}, 150, 255},
                      PageCase{5, 2, {5, 6, 7, 8}, 255, 255}, PageCase{10, 3, {9, 10, 11, 12}, 255, 255},
                      PageCase{13, 4, {13, 14, 15}, 255, 150}, PageCase{15, 4, {13, 14, 15}, 255, 150},
                      PageCase{0, 1, {1, 2, 3, 4}, 150, 255}, PageCase{16, 1, {1, 2, 3, 4}, 150, 255},
                      PageCase{-3, 1, {1, 2, 3, 4}, 150, 255}));

TEST_F(MenusLevelScreenTest, TilesSitOnTheirSlotsAndStayClearOfTheButtons) {
    open(1);
    // The row at y 604 fills first, left to right, so level 3 takes slots[2] at (314, 274).
    const std::vector<eng::Vec2> slots = {{314, 604}, {680, 604}, {314, 274}, {680, 274}};
    for (int level = 1; level <= 4; ++level)
        EXPECT_EQ(screen->tiles_[level]->getPosition(), slots[level - 1]);
    for (int a = 1; a <= 4; ++a) {
        const eng::Rect tile = screen->tiles_[a]->getBoundingBox();
        for (eng::Sprite* b : {screen->next_, screen->previous_, screen->home_})
            EXPECT_FALSE(tile.intersectsRect(b->getBoundingBox())) << a;
        // Starting at a + 1 compares each pair of tiles once and never a tile with itself.
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_FALSE(tile.intersectsRect(screen->tiles_[b]->getBoundingBox()));
    }
}

struct PulseCase {
    int whichLevel;
    std::vector<uint32_t> draws;
    const char* button;  // "home", "next", "previous" or "" for none
    int tile;
};

class MenusIdlePulseTest : public MenusLevelScreenTest, public ::testing::WithParamInterface<PulseCase> {};

// A button with no page behind it never pulses.
TEST_P(MenusIdlePulseTest, PulsesOneButtonAtMostAndOneTile) {
    const PulseCase& c = GetParam();
    open(c.whichLevel);
    // Draws left over from opening the screen would shift the row's values, so the script is
    // emptied before they are queued.
    eng::platformRandom().clearScript();
    for (uint32_t v : c.draws) eng::platformRandom().script(v);
    screen->Idle_Effect(0);
    const std::string want = c.button;
    EXPECT_EQ(screen->home_->getNumberOfRunningActions(), want == "home" ? 1 : 0);
    EXPECT_EQ(screen->next_->getNumberOfRunningActions(), want == "next" ? 1 : 0);
    EXPECT_EQ(screen->previous_->getNumberOfRunningActions(), want == "previous" ? 1 : 0);
    for (int level = 1; level <= LevelScreen::kLevels; ++level)
        EXPECT_EQ(screen->tiles_[level]->getNumberOfRunningActions(), level == c.tile ? 1 : 0) << level;
    // An empty script shows that the pulse took every value listed, so a row must list no more
    // draws than its page uses.
    EXPECT_EQ(eng::platformRandom().scriptedLeft(), 0u);
    seconds(0.8);
    EXPECT_FLOAT_EQ(screen->tiles_[c.tile]->getScale(), 1.0f);
}

// The first draw fits a choice modulo 3: 0 previous, 1 home, 2 next; so 5 pulses next on page 3,
// while 0 on page 1 pulses no button. The second fits modulo 4 from the page's first tile: 7 on
// page 1 gives 3, level 4. The last page's rows list one draw, and tile 13 pulses.
INSTANTIATE_TEST_SUITE_P(Pulses, MenusIdlePulseTest,
                         ::testing::Values(PulseCase{1, {1, 2}, "home", 3}, PulseCase{1, {2, 7}, "next", 4},
                                           PulseCase{1, {0, 4}, "", 1}, PulseCase{6, {3, 5}, "previous", 6},
                                           PulseCase{10, {5, 0}, "next", 9}, PulseCase{14, {2}, "", 13},
                                           PulseCase{14, {0}, "previous", 13}));

TEST_F(MenusLevelScreenTest, ASecondHomeInTheSameFrameFindsHomeUsed) {
    open(1);
    seconds(2.1);
    const eng::Vec2 at = centreOf(screen->home_);
    const size_t from = mark();
    // All three touches are queued before the single step, so the second press comes before any
    // later frame could change the scene.
    touch(eng::TouchPhase::Began, at);
    touch(eng::TouchPhase::Ended, at);
    touch(eng::TouchPhase::Began, at);
    step();
    EXPECT_EQ(screen->home_->getOpacity(), LevelScreen::kUsed);
    EXPECT_EQ(count("transition start", "MainScreen", from), 1);
    EXPECT_EQ(count("sound play", "Other button.mp3", from), 1);
}

TEST_F(MenusLevelScreenTest, ASecondTileInTheSameFrameIsNotTaken) {
    open(1);
    seconds(2.1);
    touch(eng::TouchPhase::Began, centreOf(screen->tiles_[2]));
    touch(eng::TouchPhase::Ended, centreOf(screen->tiles_[2]));
    touch(eng::TouchPhase::Began, centreOf(screen->tiles_[3]));
    step();
    EXPECT_EQ(whichLevel, 2);
    // The level is already chosen after the first step; the opacities are read one frame later.
    step();
    EXPECT_EQ(screen->tiles_[2]->getOpacity(), LevelScreen::kUsed);
    EXPECT_EQ(screen->tiles_[3]->getOpacity(), LevelScreen::kActive);
}

TEST_F(MenusLevelScreenTest, AnOpenPopupMakesTheScreenIgnoreTouches) {
    open(1);
    seconds(2.1);
    // A bare node is enough here: it carries kPopupTag as a child of the screen and has no
    // listener of its own to swallow the taps.
    eng::Node* popup = eng::Node::create();
    screen->addChild(popup, 5, LevelScreen::kPopupTag);
    const size_t from = mark();
    tap(centreOf(screen->next_));
    tap(centreOf(screen->tiles_[1]));
    EXPECT_EQ(screen->page_, 1);
    EXPECT_EQ(count("sound play", {}, from), 0);
    // Input is still on globally, so the taps were ignored by the screen and not held back by the
    // dispatcher.
    EXPECT_TRUE(eng::EventDispatcher::instance().isEnabled());
}

TEST_F(MenusLevelScreenTest, APromotionButtonThatCannotBeMadeIsLeftOut) {
    open(1);
    // Armed only after open, so that the failure meets the extra button and not the screen's own
    // layer. The one button counted at the end is the one the screen already had.
    eng::Layer::failNextInit();
    screen->AddMoreAppButton();
    int promos = 0;
    for (eng::Node* child : screen->getChildren())
        if (child->className() == "MoreAppBTNCommon") ++promos;
    EXPECT_EQ(promos, 1);
}

// A cancel is no end: the debug line that every touch end writes does not come.
TEST_F(MenusLevelScreenTest, ACancelledTouchIsNotEnded) {
    open(1);
    seconds(2.1);
    touch(eng::TouchPhase::Began, {512, 120});
    step();
    // Counted after the press has been handled, so only lines written from the cancel on are
    // searched.
    const size_t lines = eng::Log::instance().lines().size();
    touch(eng::TouchPhase::Cancelled, {512, 120});
    step();
    const auto& all = eng::Log::instance().lines();
    int ends = 0;
    // With a start position of 0, rfind can match only at the beginning of the line, which makes
    // this a prefix test.
    for (size_t i = lines; i < all.size(); ++i)
        if (all[i].rfind("0 : ", 0) == 0) ++ends;
    EXPECT_EQ(ends, 0);
}

}  // namespace
