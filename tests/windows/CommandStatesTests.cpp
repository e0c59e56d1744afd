#include <gtest/gtest.h>

#include "app/commands/CommandStates.h"

namespace quorvel {
namespace {

TEST(CommandStatesTest, SelectionBusyAndOriginalBackupDecideTheProfileCommands) {
    struct Case {
        bool selection, busy, original;
        CommandStates expected;
    } cases[] = {
        {false, false, false, {false, false, false, false, false, false}},
        {false, true, true, {false, false, false, false, false, true}},
        {true, false, false, {true, true, true, true, true, false}},
        // Busy takes away the switch only; a restore is not tied to it.
        {true, true, true, {true, false, true, true, true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandStates::of(c.selection, c.busy, c.original), c.expected)
            << c.selection << c.busy << c.original;
    }
}

}  // namespace
}  // namespace quorvel
