// Included first in every unit test built for node: death tests need a child process,
// which node has none of, so there they are skipped instead of failing to compile.
#pragma once

#include <gtest/gtest.h>

#if !GTEST_HAS_DEATH_TEST
#define KALVEN_NO_DEATH_TEST GTEST_SKIP() << "a death test needs a child process: none under node"
#define EXPECT_EXIT(statement, predicate, regex) KALVEN_NO_DEATH_TEST
#define ASSERT_EXIT(statement, predicate, regex) KALVEN_NO_DEATH_TEST
#define EXPECT_DEATH(statement, regex) KALVEN_NO_DEATH_TEST
#define ASSERT_DEATH(statement, regex) KALVEN_NO_DEATH_TEST
#endif
