/*
 * Table test for the per-hive bee counts: each row gives n, k and the list that
 * LevelContainter::HiveDistribution must return. A failing row prints its n and k.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/LevelContainter.h"

namespace {

struct Case {
    int n;
    int k;
    // One entry per hive for k from 1 to 7. The entries need not add up to n: 10 over 3 hives
    // expects 7 + 4 + 4 = 15, and 2 over 3 expects 2 each.
    std::vector<int> perHive;
};

class HiveDistribution : public ::testing::TestWithParam<Case> {};

TEST_P(HiveDistribution, SpreadsBeesOverHives) {
    const Case& c = GetParam();
    EXPECT_EQ(LevelContainter::HiveDistribution(c.n, c.k), c.perHive)
        << "n=" << c.n << " k=" << c.k;
}

INSTANTIATE_TEST_SUITE_P(Table, HiveDistribution,
                         ::testing::Values(Case{6, 1, {6}}, Case{6, 2, {3, 3}}, Case{5, 2, {3, 3}},
                                           Case{1, 2, {1, 1}}, Case{10, 3, {7, 4, 4}},
                                           Case{3, 3, {2, 1, 1}}, Case{2, 3, {2, 2, 2}},
                                           Case{12, 4, {9, 6, 4, 3}}, Case{15, 5, {12, 9, 7, 6, 5}},
                                           Case{20, 6, {17, 14, 12, 10, 8, 7}},
                                           Case{21, 7, {18, 15, 13, 11, 10, 9, 8}},
                                           // No hive, or more than seven: no ordinary bees at all.
                                           Case{6, 0, {}}, Case{6, 8, {}}));

}  // namespace
