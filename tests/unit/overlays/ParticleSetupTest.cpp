/*
 * Checks the delayed particle effects that a level fires through ParticleSetup: which effect
 * appears, where, at what z-order and with which sound. Each test asks for an effect with
 * ResetParticle or ShowParticle, steps frames until the delay has run out, then reads the result
 * through systems() and the fixture's record of sounds. Only one request is pending at a time, so
 * a test that wants several effects must let each fire before asking for the next.
 */
#include <set>
#include <vector>

#include "OverlayFixture.h"
#include "engine/Particles.h"
#include "shell/ParticleSetup.h"

namespace {

class ParticleTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        particles = eng::createInline<ParticleSetup>();
        ASSERT_NE(particles, nullptr);
        level->addChild(particles, 1000);
    }
    // Other kinds of children fail the cast and are passed over, so the counts in the tests are of
    // particle systems alone.
    std::vector<eng::ParticleSystem*> systems() const {
        std::vector<eng::ParticleSystem*> out;
        for (eng::Node* c : particles->getChildren())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(c)) out.push_back(p);
        return out;
    }

    ParticleSetup* particles = nullptr;
};

TEST_F(ParticleTest, LevelCompleteBurstsAtTheTopCentreAfterItsDelayWhateverThePoint) {
    particles->ResetParticle(true, {100, 100}, 1.0f);
    // At 60 frames a second the 1.0 s delay ends on frame 60, so frame 59 must still show and
    // sound nothing.
    step(59);
    EXPECT_TRUE(systems().empty());
    EXPECT_TRUE(soundsPlayed().empty());
    step();
    ASSERT_EQ(systems().size(), 1u);
    eng::ParticleSystem* burst = systems()[0];
    EXPECT_EQ(burst->plist(), "PhaseCompleteParticle.plist");
    EXPECT_EQ(burst->getPosition(), eng::Vec2(512, 768));
    EXPECT_EQ(burst->getLocalZOrder(), 9990);
    EXPECT_FLOAT_EQ(burst->getScaleX(), 1.0f);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"particle.mp3"}));
}

TEST_F(ParticleTest, StepSparkleWithoutDelayFiresOnTheNextFrameAtThePoint) {
    particles->ResetParticle(false, {320, 240}, 0);
    step();
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->plist(), "ToolCompleted.plist");
    EXPECT_EQ(systems()[0]->getPosition(), eng::Vec2(320, 240));
    EXPECT_EQ(systems()[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"particle 1.mp3"}));
}

TEST_F(ParticleTest, ASecondCallBeforeTheFirstFiresReplacesItWithItsOwnValuesAndDelay) {
    particles->ResetParticle(false, {100, 100}, 1.0f);
    step(30);
    // Comes at frame 30 with a fresh 1.0 s, so the firing moves from frame 60 to frame 90; the 59
    // steps below end at frame 89.
    particles->ShowParticle(false, {700, 500}, 1.0f);
    step(59);
    EXPECT_TRUE(systems().empty());
    step();
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->getPosition(), eng::Vec2(700, 500));
    wait(3.0);
    EXPECT_EQ(systems().size(), 1u);
    EXPECT_EQ(soundsPlayed().size(), 1u);
}

TEST_F(ParticleTest, ALaterLevelCompleteCallTurnsAPendingSparkleIntoTheBurst) {
    particles->ResetParticle(false, {100, 100}, 1.0f);
    particles->ResetParticle(true, {100, 100}, 0.5f);
    wait(2.0);
    ASSERT_EQ(systems().size(), 1u);
    EXPECT_EQ(systems()[0]->plist(), "PhaseCompleteParticle.plist");
}

TEST_F(ParticleTest, EveryFiringAddsASystemThatStays) {
    for (int i = 0; i < 10; ++i) {
        // The 0.1 s delay ends inside the 0.2 s wait, so this request fires before the next one
        // can replace it.
        particles->ResetParticle(false, {static_cast<float>(50 * i), 200}, 0.1f);
        wait(0.2);
    }
    EXPECT_EQ(systems().size(), 10u);
    EXPECT_EQ(count("sound play", "particle 1.mp3"), 10);
}

// A level that fires it at every player's step (the trolley puzzle's connect and cut) keeps only
// the newest systems.
TEST_F(ParticleTest, FiringsPastTheBoundDropTheOldestSystems) {
    const int firings = static_cast<int>(ParticleSetup::kKeptSystems) + 24;
    for (int i = 0; i < firings; ++i) {
        particles->ResetParticle(i == firings - 1, {static_cast<float>(10 * i), 200}, 0.0f);
        step();
    }
    const auto kept = systems();
    ASSERT_EQ(kept.size(), ParticleSetup::kKeptSystems);
    EXPECT_EQ(count("sound play", "particle 1.mp3"), firings - 1);
    std::set<float> xs;
    for (eng::ParticleSystem* p : kept)
        if (p->plist() == "ToolCompleted.plist") xs.insert(p->getPosition().x);
    // One kept system is the burst of the last firing, which leaves one sparkle fewer, each with
    // its own x.
    EXPECT_EQ(xs.size(), ParticleSetup::kKeptSystems - 1);
    // The first 24 systems are gone, so the smallest x left belongs to firing 24: 10 * 24 = 240.
    EXPECT_EQ(*xs.begin(), 10.0f * (firings - static_cast<int>(ParticleSetup::kKeptSystems)));
}

}  // namespace
