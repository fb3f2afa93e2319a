#include "platform/core/TagList.h"

#include <gtest/gtest.h>

namespace {

// Items are kept as written: blanks stay, empty items count.
TEST(TagList, SplitKeepsEveryItemAsWritten) {
    const struct {
        const char* list;
        std::vector<std::string> items;
    } cases[] = {
        {"", {""}},
        {"Dogs", {"Dogs"}},
        {"Dogs,Spikes", {"Dogs", "Spikes"}},
        {"Dogs, Spikes", {"Dogs", " Spikes"}},
        {",Dogs,", {"", "Dogs", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qb::SplitTagList(c.list), c.items) << "'" << c.list << "'";
}

}  // namespace
