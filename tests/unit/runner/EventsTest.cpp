// Which journal events an animation check takes: a set, or a queued entry that comes up, of
// exactly that name on a skeleton of that file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/Events.h"
#include "runner/Script.h"

namespace {

// Goes through the real parser, so the checks are tested as a script would write them. If nothing
// was parsed, an empty command is returned instead of reading past the end of the list, and the
// caller's expectations then decide.
runner::Command animationCheck(const std::string& line) {
    std::vector<runner::ParseError> errors;
    std::vector<runner::Command> cmds = runner::parseScript(line, "t.play", errors);
    EXPECT_TRUE(errors.empty());
    return cmds.empty() ? runner::Command{} : cmds[0];
}

// Sets only the three fields that the cases here vary; the others keep their defaults.
eng::JournalEvent event(const char* kind, const char* skeleton, const char* extra) {
    eng::JournalEvent e;
    e.kind = kind;
    e.subject = skeleton;
    e.extra = extra;
    return e;
}

TEST(AnimationCheck, TakesASetOrAStartOfThatNameOnThatSkeleton) {
    const runner::Command check = animationCheck("expect animation Girl_1 back_walk");
    struct Case {
        eng::JournalEvent e;
        bool matches;
    };
    // The extra text holds the track, the animation name and sometimes the word loop. The name
    // must match whole, so neither the longer back_walk_with_bag nor the shorter back will do,
    // while the track number does not matter.
    const Case cases[] = {
        {event("animation set", "Girl_1", "track 0 back_walk"), true},
        {event("animation started", "Girl_1", "track 0 back_walk loop"), true},
        {event("animation started", "Girl_1", "track 1 back_walk"), true},
        // Queued is not yet seen.
        {event("animation queued", "Girl_1", "track 0 back_walk"), false},
        {event("animation set", "Girl_2", "track 0 back_walk"), false},
        {event("animation set", "Girl_1", "track 0 back_walk_with_bag"), false},
        {event("animation set", "Girl_1", "track 0 back"), false},
        {event("sound play", "Girl_1", "track 0 back_walk"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runner::eventMatches(check, c.e), c.matches) << c.e.kind << " " << c.e.extra;
    // The description is the check's own wording without the leading expect.
    EXPECT_EQ(runner::describeEvent(check), "animation Girl_1 back_walk");
}

// Only a separate last word loop is the repeat flag. In "track 0 bus_loop loop" the name is
// therefore bus_loop, and the ending inside a name must not be cut off.
TEST(AnimationCheck, ANameEndingInLoopIsItsOwnName) {
    const runner::Command check = animationCheck("expect animation s bus_loop");
    EXPECT_TRUE(runner::eventMatches(check, event("animation set", "s", "track 0 bus_loop")));
    EXPECT_TRUE(runner::eventMatches(check, event("animation set", "s", "track 0 bus_loop loop")));
    EXPECT_FALSE(runner::eventMatches(check, event("animation set", "s", "track 0 bus")));
}

}  // namespace
