/*
 * Checks that hex colour text parses to channels between 0 and 1 and that malformed text is
 * refused.
 */
#include <gtest/gtest.h>

#include "platform/core/Math.h"

TEST(Color, ParsesHexAndRejectsMalformedText) {
    qb::Color c;
    ASSERT_TRUE(qb::Color::FromHex("#FF000080", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // 80 in hex is 128 of 255, about 0.502, hence the wider tolerance.
    EXPECT_NEAR(c.a, 0.5f, 0.01f);
    for (const char* bad : {"", "FF0000", "#FF00", "#GG0000", "#FF0000801"}) {
        EXPECT_FALSE(qb::Color::FromHex(bad, c)) << bad;
    }
}
