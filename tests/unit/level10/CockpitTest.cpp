// The cockpit's layout where a touch could reach two items at once: a switch turned off goes on
// testing the next ones, so no two switches, knobs or waiting figures may share a point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/LaunchedGame.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "levels/cabin_flight/Phase4.h"

namespace {

class CockpitTest : public LaunchedGameTest {
protected:
    Phase4* start() {
        eng::Scene* scene = Phase4::createScene();
        eng::Director::instance().replaceScene(scene);
        eng::stepFrames(1);
        return dynamic_cast<Phase4*>(scene->firstLayer());
    }
};

void collect(eng::Node* node, const std::string& image, std::vector<eng::Node*>& out) {
    for (eng::Node* child : node->getChildren()) {
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child); sprite && sprite->imageName() == image)
            out.push_back(child);
        collect(child, image, out);
    }
}

// The draggable figures: labels at z 10 of a popup.
std::vector<eng::Node*> figuresOf(eng::Node* popup) {
    std::vector<eng::Node*> out;
    for (eng::Node* child : popup->getChildren())
        if (dynamic_cast<eng::Label*>(child) && child->getLocalZOrder() == 10) out.push_back(child);
    return out;
}

void expectApart(const std::vector<eng::Node*>& nodes, size_t count, const char* what) {
    ASSERT_EQ(nodes.size(), count) << what;
    for (size_t i = 0; i < nodes.size(); ++i)
        for (size_t j = i + 1; j < nodes.size(); ++j)
            EXPECT_FALSE(nodes[i]->getBoundingBox().intersectsRect(nodes[j]->getBoundingBox()))
                << what << " " << i + 1 << " and " << j + 1;
}

TEST_F(CockpitTest, NoTwoSwitchesKnobsOrFiguresShareAPoint) {
    Phase4* cockpit = start();
    ASSERT_NE(cockpit, nullptr);
    std::vector<eng::Node*> switches, knobs;
    collect(cockpit, "Phs4_Switch_Object2.png", switches);
    collect(cockpit, "Phs4_Up_Button_Object2.png", knobs);
    expectApart(switches, Phase4::kSwitches, "switches");
    expectApart(knobs, Phase4::kFaders, "knobs");
    // The screen's and the radar's figures, at their widest ("99" and "99,99").
    std::vector<eng::Node*> popups;
    for (eng::Node* child : cockpit->getChildren())
        if (child->getLocalZOrder() == 100) popups.push_back(child);
    ASSERT_EQ(popups.size(), 4u);
    for (eng::Node* popup : {popups[1], popups[2]}) {
        const std::vector<eng::Node*> figures = figuresOf(popup);
        for (eng::Node* f : figures) {
            auto* label = static_cast<eng::Label*>(f);
            label->setString(label->getString().find(',') == std::string::npos ? "99" : "99,99");
        }
        expectApart(figures, Phase4::kFigures, "figures");
    }
}

// A knob starts 120 below its track's middle and stops 130 above: the top is 250 away, within the
// track's reach, and a knob at the top still lies inside the popup's panel.
TEST_F(CockpitTest, KnobsReachTheTopInsideThePanel) {
    Phase4* cockpit = start();
    ASSERT_NE(cockpit, nullptr);
    std::vector<eng::Node*> tracks, knobs, panels;
    collect(cockpit, "Phs4_Up_Button_Object1.png", tracks);
    collect(cockpit, "Phs4_Up_Button_Object2.png", knobs);
    collect(cockpit, "Phs4_Up_Button_Panel.png", panels);
    ASSERT_EQ(tracks.size(), 4u);
    ASSERT_EQ(panels.size(), 1u);
    for (size_t k = 0; k < tracks.size(); ++k) {
        EXPECT_FLOAT_EQ(tracks[k]->getPositionY() - knobs[k]->getPositionY(), 120.0f);
        const eng::Rect panel = panels[0]->getBoundingBox();
        EXPECT_TRUE(panel.containsPoint({knobs[k]->getPositionX(), tracks[k]->getPositionY() + 130}));
    }
}

}  // namespace
