/*
 * Plays script files from disk and checks the exit code and the error text. The fixture adds a
 * scripts folder inside the test's own folder, a helper that writes a script there, and one that
 * plays a path and keeps the printed text in out and err. The cases are files that hold nothing to
 * run and a run in which the game misses an asset.
 */
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "runner/Play.h"

namespace {

class PlayTest : public RunnerTest {
protected:
    void SetUp() override {
        // The base set-up goes first, because folder is used on the next line.
        RunnerTest::SetUp();
        dir = folder->path() + "/scripts";
        std::filesystem::create_directories(dir);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the path is returned.
        std::ofstream(path) << text;
        return path;
    }
    int playFile(const std::string& path) {
        std::ostringstream o, e;
        runner::PlayOptions po;
        // The options hold pointers to local streams, so the text is copied out before the
        // function returns.
        po.out = &o;
        po.err = &e;
        const int code = runner::playScript(path, po);
        out = o.str();
        err = e.str();
        return code;
    }
    std::string dir;
};

TEST_F(PlayTest, AScriptThatIsNotThereOrSaysNothingNeverPasses) {
    // Opening a FIFO for reading normally blocks until a writer comes, and here none does. A
    // player that opened the path before looking at its type would hang.
    mkfifo((dir + "/fifo.play").c_str(), 0600);
    const std::pair<std::string, const char*> cases[] = {
        {dir, "it is a directory"},
        {"/dev/null", "it is not a regular file"},
        {dir + "/fifo.play", "it is not a regular file"},
        {dir + "/none.play", "No such file or directory"},
        {write("empty.play", ""), "the script has no command"},
        {write("comments.play", "# launch\n\n   # wait 1\n"), "the script has no command"},
    };
    for (const auto& [path, message] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(playFile(path), runner::kScriptError);
        EXPECT_NE(err.find(path + ": "), std::string::npos) << err;
        EXPECT_NE(err.find(message), std::string::npos) << err;
        // Nothing ran.
        EXPECT_TRUE(events("launch").empty());
    }
}

TEST_F(PlayTest, AnAssetTheGameCannotUseFailsTheRunAndIsShown) {
    // No check follows the script's last tap: the run fails because of the image the game named,
    // not because of an unmet expectation.
    fake::faults.missingOnTap = true;
    const std::string script = write("level.play",
                                     "expect scene FakeMenu within 1\n"
                                     "tap-node image:MainScreen_MusicOn.png\n"
                                     "expect scene LevelScreen within 1\n"
                                     "tap-node image:LS_Bag_1.png\n"
                                     "expect scene FakeLevel within 1\n"
                                     "tap 500 500\n");
    EXPECT_EQ(playFile(script), runner::kFailed);
    EXPECT_NE(err.find(script + ": the game named what it cannot use: missing image: NoSuchImage.png"),
              std::string::npos)
        << err;
    EXPECT_NE(
        err.find(
            "the engine's log about assets, skeletons and settings:\n    missing image: NoSuchImage.png"),
        std::string::npos)
        << err;
}

}  // namespace
