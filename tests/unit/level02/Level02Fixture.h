#pragma once
// Level 2's scenes started directly on the launched game, driven by play-script lines where a
// player's view is enough and inspected node by node where it is not.
#include <gtest/gtest.h>

#include <string>

#include "../common/LevelTest.h"
#include "engine/Director.h"
#include "engine/Game.h"
#include "levels/departure/Phase_1_TexiView.h"
#include "levels/departure/Phase_2_Boarding_Counter_View.h"
#include "shell/globals.h"

class Level02Test : public LevelTest {
protected:
    // Runs the scene as the running scene from the next frame on, as level 2's tile would.
    template <class Layer>
    Layer* start() {
        whichLevel = 2;
        return startScene<Layer>(Layer::scene());
    }

    // Play-script lines on the running game; a failure shows the runner's message.
    void play(const std::string& text) { ASSERT_EQ(LevelTest::play(text), runner::kPassed) << out_.str(); }

    // One phase of the single finger at a scene point, in its own frame.
    static void touch(eng::TouchPhase phase, const eng::Vec2& at) {
        eng::Director& d = eng::Director::instance();
        d.queueTouch(phase, 0, d.convertToUI(at));
        eng::stepFrames(1);
    }
};
