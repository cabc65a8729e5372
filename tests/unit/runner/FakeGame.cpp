/*
 * Builds a small game on the engine, in which the menu leads to the level screen, its tile to the
 * level, and the level's Menu button back. install() hands the engine the callbacks that start,
 * reset and inspect this game, and registers the host's entry points. FakeApp::onLaunch then sets
 * up the view and runs the menu scene. The screens share TouchLayer, which logs each touch phase
 * before an ended touch reaches the screen's onTap. What a test looks at is kept in variables of
 * the namespace, outside the scenes.
 */
#include "FakeGame.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Host.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Sprite.h"
#include "engine/Transition.h"

namespace fake {

// Read at the moment of a tap or an update, so a test can set a fault at any time. resetProcess
// leaves it alone, so it outlives a restart of the game.
Faults faults;
std::vector<TouchRecord> touches;
std::vector<int> extras;
std::vector<std::string> imagePaths, imageUrls;

namespace {

// Scripts see this through readGlobal, and the menu copies it into the settings at each tap on
// Play.
int taps = 0;  // a "global" of the game

// A null node counts as a miss. The test uses the node's box in the world, the same space as the
// touch point.
bool hit(eng::Node* n, const eng::Vec2& p) { return n && n->worldBoundingBox().containsPoint(p); }

// Records every phase and calls onTap when a touch ends.
class TouchLayer : public eng::Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [](eng::Touch* t, eng::Event*) {
            record(eng::TouchPhase::Began, t);
            return true;
        };
        l->onTouchMoved = [](eng::Touch* t, eng::Event*) { record(eng::TouchPhase::Moved, t); };
        // The only callback that needs `this`, for the virtual onTap. The touch is recorded first,
        // so it is in the log even when onTap replaces the scene.
        l->onTouchEnded = [this](eng::Touch* t, eng::Event*) {
            record(eng::TouchPhase::Ended, t);
            onTap(t->getLocation());
        };
        // A cancelled touch is logged but never becomes a tap.
        l->onTouchCancelled = [](eng::Touch* t, eng::Event*) { record(eng::TouchPhase::Cancelled, t); };
        eng::EventDispatcher::instance().addListener(l, this);
        return true;
    }
    virtual void onTap(const eng::Vec2&) {}

private:
    static void record(eng::TouchPhase phase, eng::Touch* t) {
        touches.push_back({phase, eng::Director::instance().frameIndex(), t->getLocation()});
    }
};

// The parent keeps the sprite; the returned pointer is only borrowed and is good as long as the
// sprite stays its child.
eng::Sprite* addSprite(eng::Node* parent, const char* image, float x, float y, int z = 0) {
    eng::Sprite* s = eng::Sprite::create(image);
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

class FakeLevel : public TouchLayer {
public:
    bool init() override {
        if (!TouchLayer::init()) return false;
        setClassName("FakeLevel");
        addSprite(this, "LS_Bag_2.png", 600, 300);
        addSprite(this, "LS_Bag_1.png", 200, 500);
        menu_ = addSprite(this, "Setting_menu.png", 54, 703, 30);
        // Without this update() would not be called and the slowFrame fault would have no effect.
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        if (!faults.slowFrame || slowDone_) return;
        // Set before the delay, so one level object is slow for a single frame; a level entered
        // anew is slow again.
        slowDone_ = true;
        // Spins on real time rather than game time. 40 ms is more than two frames of 16.7 ms.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40);
        while (std::chrono::steady_clock::now() < until) {
        }
    }
    // Defined further down, because the level and the level screen each create the other and
    // FakeLevelScreen has to be complete first.
    void onTap(const eng::Vec2& p) override;

private:
    eng::Sprite* menu_ = nullptr;
    bool slowDone_ = false;
};

class FakeLevelScreen : public TouchLayer {
public:
    bool init() override {
        if (!TouchLayer::init()) return false;
        setClassName("LevelScreen");
        tile_ = addSprite(this, "LS_Bag_1.png", 300, 400);
        return true;
    }
    void onTap(const eng::Vec2& p) override {
        // Switches at once, with no transition; only the way back from the level has a fade.
        if (hit(tile_, p)) eng::Director::instance().replaceScene(eng::sceneWith<FakeLevel>());
    }

private:
    eng::Sprite* tile_ = nullptr;
};

void FakeLevel::onTap(const eng::Vec2& p) {
    // A tap on Menu ends here even when the button is stuck, so it never also triggers the missing
    // image below.
    if (hit(menu_, p)) {
        if (!faults.stuckMenu)
            eng::Director::instance().replaceScene(
                eng::TransitionFade::create(0.1, eng::sceneWith<FakeLevelScreen>()));
        return;
    }
    if (faults.missingOnTap) addSprite(this, "NoSuchImage.png", p.x, p.y);
}

class FakeMenu : public TouchLayer {
public:
    bool init() override {
        if (!TouchLayer::init()) return false;
        setClassName("FakeMenu");
        play_ = addSprite(this, "MainScreen_Play.png", 512, 384, 1);
        levels_ = addSprite(this, "MainScreen_MusicOn.png", 900, 100, 1);
        eng::Label* hello = eng::Label::createWithSystemFont("Hello", "Arial", 20);
        hello->setPosition(100, 700);
        addChild(hello);
        // Plays a second after the menu is set up without any input, which gives a script
        // something to wait for.
        scheduleOnce([](float) { eng::Audio::instance().playEffect("late.mp3"); }, 1.0f, "late");
        auto* keys = eng::KeyboardListener::create();
        // Reacts to the release of any key; the key code is not looked at.
        keys->onKeyReleased = [](eng::KeyCode, eng::Event*) {
            eng::HostRegistry::instance().call("AppActivity", "getInstance", "()V");
        };
        eng::EventDispatcher::instance().addListener(keys, this);
        return true;
    }
    void onTap(const eng::Vec2& p) override {
        if (hit(play_, p)) {
            eng::Audio::instance().playEffect("Tap.mp3");
            eng::Audio::instance().playEffect("Voice.mp3");
            ++taps;
            auto& s = eng::Settings::instance();
            s.setInt("taps", taps);
            s.setInt("flushed", 1);
            // The order matters: taps and flushed are written before the flush, unflushed after
            // it, so a test can tell stored values from pending ones. After the first tap on Play,
            // taps is 1.
            s.flush();
            s.setInt("unflushed", 1);
        } else if (hit(levels_, p)) {
            eng::Director::instance().replaceScene(eng::sceneWith<FakeLevelScreen>());
        }
    }

private:
    eng::Sprite* play_ = nullptr;
    eng::Sprite* levels_ = nullptr;
};

class FakeApp : public eng::Application {
public:
    bool onLaunch() override {
        auto& d = eng::Director::instance();
        // An existing view is kept, and with it the frame size that is stored below.
        if (!d.getView()) d.createView();
        d.getView()->setDesignResolutionSize(1024, 768);
        // What a launch handler reads off the device, for the next command to see.
        eng::Settings::instance().setInt("deviceWidth", static_cast<int>(d.getView()->getFrameSize().width));
        d.runWithScene(eng::sceneWith<FakeMenu>());
        return true;
    }
    // Stops both the frames and the sounds; onForeground undoes the same two, so the pair must be
    // kept in step.
    void onBackground() override {
        eng::Director::instance().pause();
        eng::Audio::instance().pauseAllEffects();
    }
    void onForeground() override {
        eng::Director::instance().resume();
        eng::Audio::instance().resumeAllEffects();
    }
};

FakeApp* g_app = nullptr;

}  // namespace

void install() {
    eng::GameBinding b;
    b.startProcess = [] {
        // The new app is in place before the earlier one is deleted, so g_app never points to a
        // deleted object. At the first start the earlier one is null and the delete does nothing.
        FakeApp* earlier = g_app;
        g_app = new FakeApp();
        delete earlier;
    };
    // Variables like these live on inside the test program, so a fresh game process has to be
    // imitated by clearing them.
    b.resetProcess = [] {
        taps = 0;
        extras.clear();
        imagePaths.clear();
        imageUrls.clear();
    };
    b.readGlobal = [](const std::string& name, std::string& value) {
        // An unknown name returns false and leaves the caller's value as it was.
        if (name != "taps") return false;
        value = std::to_string(taps);
        return true;
    };
    eng::setGameBinding(b);

    auto& host = eng::HostRegistry::instance();
    // The name that the menu's key listener calls.
    host.install({{"AppActivity.getInstance", {}}});
    // "([I)V" is JNI notation for one int array and no result.
    host.registerEntry("getMoreAppExtras", "([I)V", [](const std::vector<eng::HostArg>& a) {
        // Copied out of the arguments and captured by value, because the posted function runs
        // later, when the argument list may be gone.
        const std::vector<int> ints = a.at(0).ints;
        eng::Director::instance().post([ints] { extras = ints; });
    });
    host.registerEntry("getMoreAppImgPath", "([Ljava/lang/String;[Ljava/lang/String;)V",
                       [](const std::vector<eng::HostArg>& a) {
                           // Both lists travel in one posted function, so the paths and the
                           // addresses change together.
                           const auto paths = a.at(0).strings, urls = a.at(1).strings;
                           eng::Director::instance().post([paths, urls] {
                               imagePaths = paths;
                               imageUrls = urls;
                           });
                       });
    // Accepts the call and ignores it, as does the entry below.
    host.registerEntry("isMoreAppShowFromService", "(Z)V", [](const std::vector<eng::HostArg>&) {});
    host.registerEntry("getMorePath", "(Ljava/lang/String;)V", [](const std::vector<eng::HostArg>&) {});
}

// Starts from the menu that onLaunch shows. Each expect gives its scene up to a second to appear
// before the next line runs.
std::vector<std::string> toLevelScreen() {
    return {"expect scene FakeMenu within 1", "tap-node image:MainScreen_MusicOn.png",
            "expect scene LevelScreen within 1"};
}

std::vector<runner::LevelEntry> levelEntries() {
    // Begins on the level screen, where toLevelScreen() ends; level 1 is the only entry.
    return {{1, {"tap-node image:LS_Bag_1.png", "expect scene FakeLevel within 1"}}};
}

}  // namespace fake
