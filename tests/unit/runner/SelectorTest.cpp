/*
 * Checks which nodes a selector finds and in what order, first by direct calls and then through
 * scripts. The set-up builds a scene by hand, with copies of one image at different depths, some
 * of them hidden, and a listener that notes where touches begin. The x position tells the copies
 * apart, so the tests can name the exact node that was found or tapped.
 */
#include "Fixture.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "runner/Selectors.h"

namespace {

class SelectorTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        auto& d = eng::Director::instance();
        d.createView()->setDesignResolutionSize(1024, 768);
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        // The same image five times over, drawn back to front: z -1 (behind the layer), the
        // two of z 1 in order of arrival, z 5, and z 10 under a hidden parent.
        add(layer, 500, 500, -1);
        add(layer, 100, 100, 1);
        add(layer, 150, 150, 1);
        add(layer, 300, 300, 5);
        // The child added below is itself visible; its parent hides it. A search that looked at
        // the node's own flag alone would report it as the front-most match.
        eng::Node* hidden = eng::Node::create();
        hidden->setVisible(false);
        layer->addChild(hidden, 20);
        add(hidden, 700, 700, 10);
        eng::Sprite* off = add(layer, 900, 100, 30);
        off->setImage("Setting_Replay.png");  // the current image counts, not the first
        eng::Sprite* gone = add(layer, 800, 600, 40);
        gone->setVisible(false);
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this](eng::Touch* t, eng::Event*) {
            // Records the start of a touch, which is enough to tell which node a tap was aimed at.
            began.push_back(t->getLocation());
            return false;
        };
        eng::EventDispatcher::instance().addListener(l, layer);
        d.runWithScene(scene);
        // One frame makes the new scene the running one before a test looks at it.
        d.stepFrame();
    }

    eng::Sprite* add(eng::Node* parent, float x, float y, int z) {
        eng::Sprite* s = eng::Sprite::create("Setting_menu.png");
        s->setPosition(x, y);
        parent->addChild(s, z);
        return s;
    }

    static runner::Selector sel(const std::string& word) {
        std::string error;
        auto s = runner::parseSelector(word, error);
        EXPECT_TRUE(s) << error;
        return *s;
    }

    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
    std::vector<eng::Vec2> began;
};

TEST_F(SelectorTest, MatchesAreVisibleAndFrontMostFirst) {
    const auto found = runner::findAll(sel("image:Setting_menu.png"));
    std::vector<float> xs;
    xs.reserve(found.size());
    for (eng::Node* n : found) xs.push_back(n->getPositionX());
    // The copies are drawn at x 500, 100, 150 and 300, and the result is that order reversed. Of
    // the two with z 1, the later one lies in front, so 150 comes before 100.
    EXPECT_EQ(xs, (std::vector<float>{300, 150, 100, 500}));
    ASSERT_NE(runner::find(sel("image:Setting_menu.png#2")), nullptr);
    // The number after # counts from 1 in the same front-to-back order, so #2 is the copy at 150.
    // With four visible copies, #5 finds nothing even though hidden ones exist.
    EXPECT_EQ(runner::find(sel("image:Setting_menu.png#2"))->getPositionX(), 150);
    EXPECT_EQ(runner::find(sel("image:Setting_menu.png#5")), nullptr);
    ASSERT_NE(runner::find(sel("image:Setting_Replay.png")), nullptr);
    EXPECT_EQ(runner::find(sel("image:Setting_Replay.png"))->getPositionX(), 900);
}

TEST_F(SelectorTest, ScriptsSeeWhatThePlayerSees) {
    // The last argument makes the script use the scene built here, which the checks on the launch
    // event and the running scene confirm.
    EXPECT_EQ(play("expect node image:Setting_menu.png#4\n"
                   "expect no node image:Setting_menu.png#5\n"
                   "expect node image:Setting_Replay.png\n"
                   "tap-node image:Setting_menu.png\n"
                   "tap-node image:Setting_menu.png#4\n",
                   true),
              runner::kPassed)
        << err;
    ASSERT_EQ(began.size(), 2u);
    EXPECT_NEAR(began[0].x, 300, 1e-3);
    EXPECT_NEAR(began[0].y, 300, 1e-3);
    // The fourth match is the copy behind the layer: the tap goes to that node's position whatever
    // its depth.
    EXPECT_NEAR(began[1].x, 500, 1e-3);
    // Nothing was launched over the scene the test started.
    EXPECT_TRUE(events("launch").empty());
    EXPECT_EQ(eng::Director::instance().getRunningScene(), scene);

    EXPECT_EQ(play("tap-node image:Setting_menu.png#5\n", true), runner::kFailed);
    EXPECT_NE(err.find("t.play:1: expected a visible node image:Setting_menu.png#5 to tap, got 4 visible"),
              std::string::npos)
        << err;
    EXPECT_EQ(play("expect node image:Setting_menu.png#5\n", true), runner::kFailed);
    // The two hidden ones are the child of the invisible parent and the copy that was made
    // invisible itself. The sprite whose image was changed is in neither count.
    EXPECT_NE(err.find("got 4 visible and 2 hidden"), std::string::npos) << err;
}

}  // namespace
