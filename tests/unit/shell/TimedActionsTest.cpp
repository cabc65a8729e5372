/*
 * Checks the game's own actions: a timed sound, an image change that holds its chain, and
 * immediate changes of tag, z-order and skeleton animation. Most tests run an action on a node
 * under the running layer, alone or in a sequence, and step an exact number of frames at 60 per
 * second, so a duration of 3.0 is 180 frames. They look just before and just after the frame where
 * a change is due, which pins the timing to a single frame. Playing voices, the journal and the
 * log tell what happened.
 */
#include <limits>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Skeleton.h"
#include "engine/Sprite.h"
#include "shell/AddAnimationAction.h"
#include "shell/ImageChangeAction.h"
#include "shell/SetAnimationAction.h"
#include "shell/SoundAction.h"
#include "shell/TagChangeAction.h"
#include "shell/ZorderLocalAction.h"

namespace {

using eng::Audio;

// Adds helpers to the running scene. The journal count covers sounds that have already ended,
// which the list of playing voices cannot show.
class TimedActionsTest : public RunningSceneTest {
protected:
    eng::Node* addNode() {
        eng::Node* n = eng::Node::create();
        layer->addChild(n);
        return n;
    }
    static bool playing(const std::string& file) { return Audio::instance().isPlaying(file); }
    // Journal events of one kind for one file.
    static int count(const std::string& kind, const std::string& file) {
        int n = 0;
        for (const auto& e : eng::Journal::instance().events())
            if (e.kind == kind && e.subject == file) ++n;
        return n;
    }
};

// --- sound ---

TEST_F(TimedActionsTest, TheNextStepBeginsAtTheSoundsDurationAndTheSoundStopsThen) {
    const std::string clip = "need to catch the bus.mp3";
    eng::Node* n = addNode();
    const auto f0 = frame();
    // Both start at values the callback must change, so a callback that never runs fails the
    // checks.
    unsigned long long calledAt = 0;
    bool playingAtCall = true;
    n->runAction(eng::Sequence::create(SoundAction::create(clip, 3.0f, 0), eng::CallFunc::create([&] {
                                           calledAt = frame();
                                           playingAtCall = playing(clip);
                                       })));
    step();
    EXPECT_TRUE(playing(clip));
    // This makes 179 frames in all, the last one on which the sound may still play. The next step
    // is frame 180, where the sound stops before the callback is run.
    step(178);
    EXPECT_TRUE(playing(clip));
    EXPECT_EQ(calledAt, 0u);
    step();
    EXPECT_EQ(calledAt, f0 + 180);  // 3.0 s after the chain was run
    EXPECT_FALSE(playingAtCall);
    EXPECT_FALSE(playing(clip));
}

TEST_F(TimedActionsTest, StoppingAllActionsLeavesTheVoicePlayingUntilAllEffectsStop) {
    const std::string clip = "voice one.mp3";
    eng::Node* n = addNode();
    n->runAction(eng::Sequence::create(eng::DelayTime::create(0.1), SoundAction::create(clip, 3.0f, 0),
                                       SoundAction::create("voice two.mp3", 2.0f, 0)));
    // The delay takes 6 frames, so the first voice is well under way and the second has not begun.
    step(30);
    ASSERT_TRUE(playing(clip));
    n->stopAllActions();
    // Five seconds, longer than the sound's 3. The voice is stopped by the action reaching its
    // end, so once the action is removed, nothing ends it until all effects are stopped.
    step(300);
    EXPECT_TRUE(playing(clip));
    EXPECT_EQ(count("sound play", "voice two.mp3"), 0);
    Audio::instance().stopAllEffects();
    EXPECT_FALSE(playing(clip));
}

TEST_F(TimedActionsTest, StoppingTheChainByTagAlsoLeavesTheVoicePlaying) {
    const std::string clip = "voice one.mp3";
    eng::Node* n = addNode();
    eng::Action* chain =
        eng::Sequence::create(SoundAction::create(clip, 3.0f, 0), eng::DelayTime::create(1.0));
    // The tag belongs to the sequence as a whole; stopping by it removes the sound step together
    // with the delay after it.
    chain->setTag(77);
    n->runAction(chain);
    step(10);
    n->stopActionByTag(77);
    step(300);
    EXPECT_TRUE(playing(clip));
}

TEST_F(TimedActionsTest, ALoopedSoundLoopsForExactlyItsDuration) {
    const std::string clip = "engine loop.mp3";
    eng::Node* n = addNode();
    n->runAction(SoundAction::create(clip, 2.0f, 2));  // any non-zero value loops
    step();
    ASSERT_EQ(Audio::instance().playing().size(), 1u);
    EXPECT_TRUE(Audio::instance().playing().begin()->second.loop);
    // Frame 119 of 120. The action ends the loop at 2.0 seconds, and the single play event below
    // shows that looping is left to the audio, not done by playing again.
    step(118);
    EXPECT_TRUE(playing(clip));
    step();
    EXPECT_FALSE(playing(clip));
    EXPECT_EQ(count("sound play", clip), 1);
}

TEST_F(TimedActionsTest, InsideARepeatTheSoundPlaysAgainEveryTimeAndNeverOverlaps) {
    const std::string clip = "tick.mp3";
    eng::Node* n = addNode();
    // Three rounds of 0.5 seconds take 90 frames, so the 100 steps below see the last one end.
    n->runAction(eng::Repeat::create(SoundAction::create(clip, 0.5f, 0), 3));
    size_t most = 0;
    for (int i = 0; i < 100; ++i) {
        step();
        most = std::max(most, Audio::instance().playing().size());
    }
    EXPECT_EQ(count("sound play", clip), 3);
    EXPECT_EQ(count("sound stop", clip), 3);
    // Sampled after every frame, the number of voices stays at one, so each round's voice is
    // stopped by the time the next one starts.
    EXPECT_EQ(most, 1u);
    EXPECT_FALSE(playing(clip));
}

TEST_F(TimedActionsTest, ASoundAsTheLastStepStopsWhenTheSequenceEnds) {
    const std::string clip = "last words.mp3";
    eng::Node* n = addNode();
    n->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), SoundAction::create(clip, 2.0f, 0)));
    // The delay ends on frame 60 and the sound starts in that same frame. Its 120 frames then run
    // to frame 180, reached by the 119 steps and the one after them.
    step(60);
    EXPECT_TRUE(playing(clip));
    step(119);
    EXPECT_TRUE(playing(clip));
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
    step();
    EXPECT_FALSE(playing(clip));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(TimedActionsTest, SoundActionKeepsItsValuesAndItsIdAndCopiesThem) {
    eng::Node* n = addNode();
    SoundAction* a = SoundAction::create("Other button.mp3", 1.5f, 3);
    // The id is that of the playing voice, so it is 0 until the action has run.
    EXPECT_EQ(a->getID(), 0u);
    n->runAction(a);
    step();
    EXPECT_NE(a->getID(), 0u);
    EXPECT_EQ(Audio::instance().playing().count(a->getID()), 1u);
    // Both kinds of copy take the file, the duration and the loop value, but not the voice id,
    // because the voice belongs to the action that started it.
    SoundAction* copies[] = {a->clone(), a->reverse()};
    for (SoundAction* c : copies) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getFileName(), "Other button.mp3");
        EXPECT_DOUBLE_EQ(c->getDuration(), 1.5);
        EXPECT_EQ(c->getIDD(), 3);
        EXPECT_EQ(c->getID(), 0u);
    }
}

// --- zero-duration actions ---

TEST_F(TimedActionsTest, TagAndZOrderChangeWhenTheChainReachesThemAndTheChainGoesOnInThatFrame) {
    eng::Node* n = addNode();
    // A tag other than the default and the new value, so that an early change or a lost tag can be
    // told apart.
    n->setTag(3);
    const auto f0 = frame();
    unsigned long long calledAt = 0;
    int tagAtCall = 0, zAtCall = 0;
    // The two changes take no time, so the callback runs in frame 60 along with them and already
    // sees both new values.
    n->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), TagChangeAction::create(10),
                                       ZorderLocalAction::create(7), eng::CallFunc::create([&] {
                                           calledAt = frame();
                                           tagAtCall = n->getTag();
                                           zAtCall = n->getLocalZOrder();
                                       })));
    EXPECT_EQ(n->getTag(), 3);
    step(59);
    EXPECT_EQ(n->getTag(), 3);
    EXPECT_EQ(n->getLocalZOrder(), 0);
    step();
    EXPECT_EQ(calledAt, f0 + 60);
    EXPECT_EQ(tagAtCall, 10);
    EXPECT_EQ(zAtCall, 7);
}

TEST_F(TimedActionsTest, TagValuesAreThirtyTwoBitPatterns) {
    eng::Node* n = addNode();
    // The value is above the largest int, so the node's tag reads as the negative number
    // -86050082. Cast back to unsigned, the bits must be the same.
    n->runAction(TagChangeAction::create(0xFADEFADEu));
    step();
    EXPECT_EQ(static_cast<uint32_t>(n->getTag()), 0xFADEFADEu);
}

// --- skeleton animations ---

TEST_F(TimedActionsTest, SetAnimationActsOnTheGivenSkeletonNotOnItsTarget) {
    auto* a = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    auto* b = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    layer->addChild(a);
    layer->addChild(b);
    a->setAnimation(0, "Idle", true);
    // The action runs on one skeleton and names another. After 30 frames the named one must play
    // "Hi", and the one running the action must keep its own "Idle".
    a->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), SetAnimationAction::create(b, "Hi", false)));
    step(29);
    EXPECT_EQ(b->getCurrent(0), nullptr);
    step();
    ASSERT_NE(b->getCurrent(0), nullptr);
    EXPECT_EQ(b->getCurrent(0)->name(), "Hi");
    EXPECT_FALSE(b->getCurrent(0)->loop);
    EXPECT_EQ(a->getCurrent(0)->name(), "Idle");
}

TEST_F(TimedActionsTest, AddAnimationQueuesBehindTheCurrentEntry) {
    auto* b = eng::SkeletonNode::create("Girl_1.json", "Girl_1.atlas");
    layer->addChild(b);
    b->setAnimation(0, "Idle", true);
    eng::Node* n = addNode();
    n->runAction(AddAnimationAction::create(b, "Clap", true));
    step();
    EXPECT_EQ(b->getCurrent(0)->name(), "Idle");
    const auto queue = b->queueOf(0);
    // The queue begins with the current entry, so the added one is at index 1 and waits there
    // without an extra delay.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[1]->name(), "Clap");
    EXPECT_TRUE(queue[1]->loop);
    EXPECT_DOUBLE_EQ(queue[1]->delay, 0.0);
}

// --- image change ---

TEST_F(TimedActionsTest, ImageChangeSwapsAtOnceKeepsTheImageAndHoldsTheChainForItsDuration) {
    auto* sprite = eng::Sprite::create("LS_Thumb_1.png");
    layer->addChild(sprite);
    const auto f0 = frame();
    unsigned long long calledAt = 0;
    sprite->runAction(eng::Sequence::create(ImageChangeAction::create("LS_Thumb_2.png", 1.0f),
                                            eng::CallFunc::create([&] { calledAt = frame(); })));
    step();  // the chain starts; the swap is the target's own action from the next frame
    EXPECT_EQ(sprite->imageName(), "LS_Thumb_1.png");
    step();
    EXPECT_EQ(sprite->imageName(), "LS_Thumb_2.png");
    // Brings the total to 59 frames. The hold is counted from the start of the chain, not from the
    // swap one frame later, so the callback is due on frame 60.
    step(57);
    EXPECT_EQ(calledAt, 0u);
    step();
    EXPECT_EQ(calledAt, f0 + 60);
    // Long after the chain has ended, the new image must still be there: the action does not put
    // the old one back.
    step(120);
    EXPECT_EQ(sprite->imageName(), "LS_Thumb_2.png");
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0);
}

TEST_F(TimedActionsTest, ImageChangeOnANodeThatIsNotASpriteLogsAndStillHoldsTheChain) {
    eng::Node* n = addNode();
    const size_t log0 = logSize();
    unsigned long long calledAt = 0;
    const auto f0 = frame();
    n->runAction(eng::Sequence::create(ImageChangeAction::create("LS_Thumb_2.png", 0.5f),
                                       eng::CallFunc::create([&] { calledAt = frame(); })));
    // The full hold of 0.5 seconds. A target that cannot change its image costs one log line, but
    // the steps after it keep their timing.
    step(30);
    EXPECT_EQ(calledAt, f0 + 30);
    const auto lines = logSince(log0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not a sprite"), std::string::npos);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

}  // namespace
