/*
 * Drives the shared audio service through effects, music and volumes, and checks it from two
 * sides: the state it reports and the text lines it leaves in the journal. The fixture resets the
 * service, empties the journal and sets its clock to zero before and after a test, so ids begin at
 * 1 and times print as 0.000. The expected lines depend on the exact order of calls, down to the
 * id numbers.
 */
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Journal.h"

namespace eng {
namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::instance().reset();
        Journal::instance().clear();
        Journal::instance().setTime(0.0);
    }
    // Both services outlive the test object, so their state is put back for whatever runs next in
    // the same process.
    void TearDown() override { SetUp(); }

    static std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& e : Journal::instance().events()) out.push_back(Journal::format(e));
        return out;
    }
    Audio& audio = Audio::instance();
};

TEST_F(AudioTest, IdsStartAtOneAndAreNeverReused) {
    const unsigned a = audio.playEffect("a.mp3");
    const unsigned b = audio.playEffect("a.mp3", true);  // the same file twice at once
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    // Only id 1 still plays after this, so stop-all below has one effect to report. The next id is
    // 3 although nothing is playing by then: stopping does not wind the counter back.
    audio.stopEffect(b);
    audio.stopAllEffects();
    const unsigned c = audio.playEffect("b.mp3");
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           R"(0.000 sound play "a.mp3" id=1)",
                           R"(0.000 sound play "a.mp3" id=2 loop)",
                           R"(0.000 sound stop "a.mp3" id=2)",
                           "0.000 sound stop-all",
                           R"(0.000 sound stop "a.mp3" id=1 all)",
                           R"(0.000 sound play "b.mp3" id=3)",
                       }));
}

TEST_F(AudioTest, StopAllEndsPausedEffectsAndLeavesTheMusic) {
    audio.playMusic("Main screen.mp3");
    audio.playEffect("a.mp3", true);
    audio.playEffect("b.mp3");
    audio.pauseAllEffects();
    // The key is the effect's id. Music started first, yet a.mp3 has id 1, so music uses up no id.
    ASSERT_TRUE(audio.playing().at(1).paused);
    audio.stopAllEffects();
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_FALSE(audio.isPlaying("a.mp3"));
    EXPECT_EQ(audio.currentMusic(), "Main screen.mp3");
    const auto all = lines();
    // Seven lines are in the journal by now; the three for the starts are skipped. Stop-all writes
    // its own line first, then one line per effect it ended, paused or not.
    const std::vector<std::string> tail(all.end() - 4, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "0.000 sound pause-all",
                        "0.000 sound stop-all",
                        R"(0.000 sound stop "a.mp3" id=1 all)",
                        R"(0.000 sound stop "b.mp3" id=2 all)",
                    }));
}

TEST_F(AudioTest, PauseAndResumeKeepEffectsStanding) {
    audio.playEffect("a.mp3", true);
    audio.pauseAllEffects();
    // A paused effect still counts as playing; only a stop takes it off the list.
    EXPECT_TRUE(audio.isPlaying("a.mp3"));
    audio.resumeAllEffects();
    ASSERT_EQ(audio.playing().size(), 1u);
    EXPECT_FALSE(audio.playing().at(1).paused);
    EXPECT_TRUE(audio.playing().at(1).loop);
    EXPECT_EQ(lines().back(), "0.000 sound resume-all");
}

TEST_F(AudioTest, StopOfZeroUnknownOrStoppedIdDoesNothing) {
    const unsigned id = audio.playEffect("a.mp3");
    audio.stopEffect(id);
    // Taken after the one real stop, so the three calls below must add no line.
    const size_t before = Journal::instance().size();
    audio.stopEffect(id);
    audio.stopEffect(0);
    audio.stopEffect(999);
    EXPECT_EQ(Journal::instance().size(), before);
    EXPECT_TRUE(audio.playing().empty());
}

TEST_F(AudioTest, EmptyNamePlaysNothingButGetsAnIdAndAJournalLine) {
    const unsigned id = audio.playEffect("");
    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(audio.playing().empty());
    // The id was given out, but nothing plays under it, so this stop leaves no line.
    audio.stopEffect(id);
    EXPECT_EQ(lines(), std::vector<std::string>{"0.000 sound play id=1"});
    EXPECT_EQ(audio.playEffect("a.mp3"), 2u);
}

TEST_F(AudioTest, VolumesAndMusicAreJournaled) {
    audio.setEffectsVolume(0.0f);
    audio.setMusicVolume(0.0f);
    audio.playMusic("Level screen.mp3");
    audio.playMusic("Level screen.mp3");  // the same track restarts
    audio.setMusicVolume(1.0f);
    audio.playMusic("Jingle.mp3", false);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
    EXPECT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_EQ(audio.currentMusic(), "Jingle.mp3");
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "0.000 effects volume 0",
                           "0.000 music volume 0",
                           R"(0.000 music start "Level screen.mp3" loop)",
                           R"(0.000 music start "Level screen.mp3" loop)",
                           "0.000 music volume 1",
                           R"(0.000 music start "Jingle.mp3")",
                       }));
}

TEST_F(AudioTest, ResetIsANewProcessAndIsNotJournaled) {
    audio.playEffect("a.mp3");
    audio.setEffectsVolume(0.0f);
    audio.playMusic("m.mp3");
    // Emptied first, so that any line found after the reset could only come from the reset itself.
    Journal::instance().clear();
    audio.reset();
    EXPECT_EQ(Journal::instance().size(), 0u);
    EXPECT_TRUE(audio.playing().empty());
    EXPECT_EQ(audio.effectsVolume(), 1.0f);
    EXPECT_EQ(audio.musicVolume(), 1.0f);
    EXPECT_EQ(audio.currentMusic(), "");
    EXPECT_EQ(audio.playEffect("a.mp3"), 1u);
}

}  // namespace
}  // namespace eng
