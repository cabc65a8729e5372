/*
 * Tests three screens in a launched game: the review screen, the loading scene and the exit popup.
 * Each test runs a scene, finds its layer with layerOf, drives it by taps, the back key and
 * stepped time, and then reads node state or counts journal events since a mark. Time moves only
 * when a test steps frames, so delays are checked just before and just after they fall due. The
 * globals whichLevel and IsWellDonePopup are set before the scene is created where a test depends
 * on them.
 */
#include <string>

#include "MenusFixture.h"
#include "engine/Label.h"
#include "engine/ProgressBar.h"
#include "engine/Sprite.h"
#include "shell/ExitPopup.h"
#include "shell/LoadingScene.h"
#include "shell/ParticleSetup.h"
#include "shell/WriteAReview.h"
#include "shell/globals.h"

namespace {

// --- review screen ---

class ProbeWriteAReview : public WriteAReview {
public:
    using WriteAReview::AddOverlays;
    using WriteAReview::particles_;
};

// The overlays made on opening succeed, which the first check of particles_ confirms; the forced
// failure then meets the second AddOverlays. particles_ has to become null and not keep the
// earlier layer, and CompletePhase has to cope with that null. The 1.1 s wait passes the moment,
// one second on, when the burst would otherwise come.
TEST_F(MenusTest, ReviewScreenGoesOnWithoutAnOverlayItCouldNotMake) {
    whichLevel = 15;
    eng::Scene* scene = eng::sceneWith<ProbeWriteAReview>();
    run(scene);
    auto* review = layerOf<ProbeWriteAReview>(scene);
    ASSERT_NE(review, nullptr);
    ASSERT_NE(review->particles_, nullptr);
    const size_t from = mark();
    eng::Layer::failNextInit();
    review->AddOverlays();
    EXPECT_EQ(review->particles_, nullptr);
    review->CompletePhase();
    seconds(1.1);
    EXPECT_EQ(count("particles create", "PhaseCompleteParticle.plist", from), 0);
}

TEST_F(MenusTest, ReviewScreenCompletionBurstsAfterASecond) {
    whichLevel = 15;
    eng::Scene* scene = WriteAReview::createScene();
    run(scene);
    const size_t from = mark();
    layerOf<WriteAReview>(scene)->CompletePhase();
    // The two waits bracket the one-second delay: nothing at 0.95 s, exactly one burst by 1.05 s.
    seconds(0.95);
    EXPECT_EQ(count("particles create", "PhaseCompleteParticle.plist", from), 0);
    seconds(0.1);
    EXPECT_EQ(count("particles create", "PhaseCompleteParticle.plist", from), 1);
}

// Only effects already playing stop: the voice-over still comes at 1.0 s.
TEST_F(MenusTest, ReviewButtonWorksOncePerVisitEvenBeforeTheVoice) {
    whichLevel = 15;
    // The second round shows that the used state belongs to the scene and not to the process: a
    // new visit gets a button that works again.
    for (int visit = 0; visit < 2; ++visit) {
        eng::Scene* scene = WriteAReview::createScene();
        run(scene);
        eng::Sprite* button = nullptr;
        // The button is recognised by its image name among the layer's direct children, so
        // renaming the image or nesting the button deeper would make this search come back null.
        for (eng::Node* child : scene->firstLayer()->getChildren())
            if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->imageName() == "Write-A-Review.png")
                button = s;
        ASSERT_NE(button, nullptr);
        const size_t from = mark();
        seconds(0.5);
        tap(centreOf(button));
        EXPECT_EQ(count("url open", "https://pelvaro.example/store", from), 1);
        EXPECT_EQ(button->getOpacity(), WriteAReview::kUsed);
        // With the first 0.5 s and the two frames of the tap, this ends just after 1.0 s, when the
        // voice is due.
        seconds(0.5);
        EXPECT_EQ(count("sound play", WriteAReview::kVoice, from), 1);
        // A second mark, so that the stop count below covers only what the second tap and the back
        // key do to the voice. The address count keeps the first mark and must stay at 1 over both
        // taps.
        const size_t voiced = mark();
        tap(centreOf(button));
        back();
        seconds(1);
        EXPECT_EQ(count("url open", {}, from), 1);
        EXPECT_EQ(count("sound stop", WriteAReview::kVoice, voiced), 0);
        EXPECT_EQ(director().getRunningScene(), scene);
    }
}

// --- loading scene ---

TEST_F(MenusTest, LoadingSceneFillsItsBarAndOpensTheStoryPopupIgnoringInput) {
    whichLevel = 3;
    eng::Scene* scene = LoadingScene::createScene();
    run(scene);
    auto* loading = layerOf<LoadingScene>(scene);
    ASSERT_NE(loading, nullptr);
    eng::ProgressBar* bar = loading->progressBar();
    EXPECT_EQ(bar->getPosition(), eng::Vec2(523, 148));
    EXPECT_EQ(bar->getLocalZOrder(), 3);
    // The bar is still empty at 0.2 s and about half full at 1.7 s, which fits a fill of some 3 s
    // that starts after a short delay. The tolerance of 1 allows for frame rounding.
    seconds(0.2);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 0.0f);
    seconds(1.5);
    EXPECT_NEAR(bar->getPercentage(), 50.0f, 1.0f);
    const size_t from = mark();
    tap({512, 384});
    back();
    // The tap took two frames and the back key one; together with this wait they bring the clock
    // to the full bar but not yet to the transition, which the next 0.15 s must reach.
    seconds(1.45);  // 3.2 s in
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100.0f);
    EXPECT_EQ(count("host call", {}, from), 0);
    EXPECT_EQ(count("transition start", "StoryPopup", from), 0);
    seconds(0.15);
    EXPECT_EQ(count("transition start", "StoryPopup", from), 1);
    // Leaves time for the transition to finish, since the new scene is checked as the running one.
    seconds(1.0);
    EXPECT_EQ(director().getRunningScene()->title(), "StoryPopup");
}

// --- exit popup ---

class MenusExitPopupTest : public MenusTest {
protected:
    // The popup is the scene's first layer, with no screen beneath it. Closing it from here
    // therefore leads to another scene, unlike the case where it is a child of a screen.
    ExitPopup* openAlone() {
        eng::Scene* scene = ExitPopup::createScene();
        run(scene);
        return layerOf<ExitPopup>(scene);
    }
    // The buttons have no image; one is given so that a touch can reach them.
    static void makeTappable(eng::Sprite* button) { button->setImage("Setting_Home.png"); }
    static void tapButton(eng::Sprite* button) {
        tap(centreOf(button));
        seconds(0.5);  // its pulse, then its step
    }
};

TEST_F(MenusExitPopupTest, LandscapeShowsTheQuestionButNothingATouchCanReach) {
    ExitPopup* popup = openAlone();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->message()->getString(), "Are you sure you want to quit?");
    EXPECT_TRUE(popup->message()->isVisible());
    // Written as 610 - 160 to keep the base height apart from the shift; the result, 450, is the
    // height the frame update test expects too.
    EXPECT_EQ(popup->panel()->getPosition(), eng::Vec2(512, 610 - 160));
    EXPECT_EQ(popup->firstButton()->getPosition(), eng::Vec2(412, 290));
    EXPECT_EQ(popup->secondButton()->getPosition(), eng::Vec2(612, 290));
    // With a size of 0 by 0 the button's box has no area for a touch to fall in, so both taps
    // below go unanswered.
    EXPECT_EQ(popup->firstButton()->getContentSize(), eng::Size(0, 0));
    EXPECT_TRUE(popup->touchListener()->isSwallowTouches());
    const size_t from = mark();
    tap(centreOf(popup->firstButton()));
    tap(centreOf(popup->secondButton()));
    seconds(1);
    EXPECT_EQ(count("sound play", ExitPopup::kTapSound, from), 0);
    EXPECT_EQ(count("sound play", {}, from), 1);  // only its start-up voice, which has no file
}

// The layer below claims every touch it is offered and counts it, so a count of 0 means that the
// popup, one z-order higher, took the touch first and swallowed it.
TEST_F(MenusExitPopupTest, NothingUnderThePopupSeesATouch) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* below = eng::Layer::create();
    scene->addChild(below, 0);
    int seen = 0;
    auto* listener = eng::TouchListener::create();
    listener->onTouchBegan = [&seen](eng::Touch*, eng::Event*) {
        ++seen;
        return true;
    };
    eng::EventDispatcher::instance().addListener(listener, below);
    scene->addChild(eng::createInline<ExitPopup>(), 1);
    run(scene);
    tap({512, 384});
    EXPECT_EQ(seen, 0);
}

// A position set from outside lasts at most until the next frame, so moving the panel or this
// button by setPosition has no lasting effect while the popup updates.
TEST_F(MenusExitPopupTest, TheFrameUpdateHoldsThePanelAndButtonsInPlace) {
    ExitPopup* popup = openAlone();
    popup->panel()->setPosition(0, 0);
    popup->secondButton()->setPosition(0, 0);
    step();
    EXPECT_EQ(popup->panel()->getPosition(), eng::Vec2(512, 450));
    EXPECT_EQ(popup->secondButton()->getPosition(), eng::Vec2(612, 290));
}

// Quitting is the host's; the popup does not ask again.
TEST_F(MenusExitPopupTest, QuitHandsOverToTheHostOnceAndShowsNoNewPopup) {
    IsWellDonePopup = false;
    ExitPopup* popup = openAlone();
    eng::Scene* scene = director().getRunningScene();
    makeTappable(popup->firstButton());
    // Taken after the popup is up and the button has its image, so the scene start of openAlone is
    // not counted among the events below.
    const size_t from = mark();
    tapButton(popup->firstButton());
    EXPECT_EQ(count("sound play", ExitPopup::kTapSound, from), 1);
    EXPECT_EQ(count("host call", "AppActivity.getInstance", from), 1);
    EXPECT_EQ(count("scene running", {}, from), 0);
    EXPECT_EQ(director().getRunningScene(), scene);
    // No scene is waiting to take over either, so a replacement that was merely pending would fail
    // here too.
    EXPECT_EQ(director().getNextScene(), nullptr);
}

TEST_F(MenusExitPopupTest, ClosingAPopupAloneInItsSceneLeadsToTheTitleMenu) {
    ExitPopup* popup = openAlone();
    makeTappable(popup->secondButton());
    tapButton(popup->secondButton());
    // One more frame, because a replaced scene becomes the running one only when the next frame is
    // stepped.
    step();
    EXPECT_EQ(director().getRunningScene()->title(), "MainScreen");
}

TEST_F(MenusExitPopupTest, ClosingAPopupOverAScreenUncoversIt) {
    eng::Scene* scene = eng::Scene::create();
    eng::Layer* screen = eng::Layer::create();
    screen->setClassName("Screen");
    scene->addChild(screen, 0);
    ExitPopup* popup = eng::createInline<ExitPopup>();
    // The popup hangs on the screen layer, not on the scene. Closing it must take away just that
    // child: the same scene keeps running and the screen is left with no children.
    screen->addChild(popup, 10);
    run(scene);
    makeTappable(popup->secondButton());
    tapButton(popup->secondButton());
    step();
    EXPECT_EQ(director().getRunningScene(), scene);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

TEST_F(MenusExitPopupTest, OverAWellDonePopupItDimsTheMessageAndSecondButtonStartsAPlainOne) {
    // Set before the popup is created, since the flag decides its look: the message is hidden, the
    // panel sits at 580 - 160 = 420 instead of 450 and is narrowed to 0.7.
    IsWellDonePopup = true;
    ExitPopup* popup = openAlone();
    EXPECT_FALSE(popup->message()->isVisible());
    EXPECT_EQ(popup->panel()->getPosition(), eng::Vec2(512, 580 - 160));
    EXPECT_FLOAT_EQ(popup->panel()->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(popup->secondButton()->getScale(), 0.9f);
    makeTappable(popup->secondButton());
    tapButton(popup->secondButton());
    step();
    // The second button clears the flag and then opens a new popup in a new scene, which therefore
    // shows its message again. With the flag false from the start, the same button closes the
    // popup instead.
    EXPECT_FALSE(IsWellDonePopup);
    auto* fresh = layerOf<ExitPopup>(director().getRunningScene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, popup);
    EXPECT_TRUE(fresh->message()->isVisible());
}

}  // namespace
