/*
 * Checks Update_CheckBox on all four pairs of its two inputs, internet and update. The update box
 * is enabled exactly when the internet box is checked, and the check button only when both boxes
 * are checked.
 */
#include "core/options/ConnectionOptions.h"

#include <gtest/gtest.h>

namespace zz {
namespace {

TEST(ConnectionOptionsTest, UpdateBoxFollowsInternetBoxAndButtonNeedsBoth) {
    struct Case {
        bool internet, update, updateBoxEnabled, checkButtonEnabled;
    };
    const Case cases[] = {{false, false, false, false},
                          {false, true, false, false}, // the disabled update box keeps its mark
                          {true, false, true, false},
                          {true, true, true, true}};
    for (const Case& c : cases) {
        // The second case shows that a checked update box alone, with the internet box cleared,
        // leaves both controls disabled.
        const ConnectionControls controls = Update_CheckBox(c.internet, c.update);
        EXPECT_EQ(controls.updateBoxEnabled, c.updateBoxEnabled) << c.internet << c.update;
        EXPECT_EQ(controls.checkButtonEnabled, c.checkButtonEnabled) << c.internet << c.update;
    }
}

} // namespace
} // namespace zz
