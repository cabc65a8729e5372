// What a play script cannot reach in the cab ride: the fare view grows from scale 0 so fast that
// no tap lands while it is small, yet its coin thumbs must stay out of reach while it is.
#include "Level02Fixture.h"

namespace {

// From the build to the fare view, open with its three coin thumbs in place.
const char* const kToFareView = R"(
wait 1
hold 960 567 12.5
expect sound "open the door .mp3" within 1
tap 418 354
drag 418 354 126 200 0.5
tap 596 340
expect sound "meter tap.mp3"
expect sound "insert the coins .mp3" within 6
wait 1
)";

class FareViewTest : public Level02Test {
protected:
    void SetUp() override {
        Level02Test::SetUp();
        start<Phase_1_TexiView>();
        play(kToFareView);
        for (int k = 0; k < 3; ++k) {
            thumbs[k] = sprite("Phase_1_coin_thumb_" + std::to_string(k + 1) + ".png");
            ASSERT_NE(thumbs[k], nullptr);
        }
        fareView = thumbs[0]->getParent()->getParent();
        ASSERT_FLOAT_EQ(fareView->getScale(), 1.0f);
    }

    // Where the thumb's centre is drawn on screen now.
    eng::Vec2 onScreen(eng::Sprite* thumb) const {
        const eng::Size s = thumb->getContentSize();
        return thumb->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    eng::Sprite* thumbs[3] = {};
    eng::Node* fareView = nullptr;
};

}  // namespace

TEST_F(FareViewTest, ThumbsAreOutOfReachWhileTheViewIsShrunk) {
    // Small, zero-crossing and just over the line: only a view that is shown takes taps.
    struct Case {
        float scale;
        bool takes;
    };
    for (const Case c : {Case{0.05f, false}, Case{-0.05f, false}, Case{0.1f, false}, Case{0.12f, true}}) {
        SCOPED_TRACE(c.scale);
        fareView->setScale(c.scale);
        const eng::Vec2 at = onScreen(thumbs[0]);
        ASSERT_GT(at.x, 0.0f);
        ASSERT_LT(at.x, 1024.0f);
        touch(eng::TouchPhase::Began, at);
        EXPECT_EQ(!thumbs[0]->isVisible(), c.takes);
        // Let go outside the box, a taken coin goes home: its thumb shows again.
        touch(eng::TouchPhase::Ended, at);
        EXPECT_TRUE(thumbs[0]->isVisible());
    }
}
