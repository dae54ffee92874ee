// Included first in every unit test built for node: death tests need a child process,
// which node has none of, so there they are skipped instead of failing to compile.
#pragma once

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST
// The statement still compiles (what it uses counts as used), it only never runs.
#define KALVEN_NO_DEATH_TEST(statement, regex)                                           \
    if (true) {                                                                            \
        GTEST_SKIP() << "a death test needs a child process: none under node";             \
    } else {                                                                               \
        statement;                                                                         \
        (void)(regex);                                                                     \
    }
#define EXPECT_EXIT(statement, predicate, regex) KALVEN_NO_DEATH_TEST(statement, regex)
#define ASSERT_EXIT(statement, predicate, regex) KALVEN_NO_DEATH_TEST(statement, regex)
#define EXPECT_DEATH(statement, regex) KALVEN_NO_DEATH_TEST(statement, regex)
#define ASSERT_DEATH(statement, regex) KALVEN_NO_DEATH_TEST(statement, regex)
#endif
