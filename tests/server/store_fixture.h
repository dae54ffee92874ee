// Each store test runs on both stores: SQLite in a file of a temporary folder, and
// PostgreSQL in a schema of its own in the throw-away cluster CTest starts for the server
// tests (its URI in the file KALVEN_TEST_PG_FILE names).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "server/store.h"

namespace store_test {

class StoreTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;
    // The store (again) over the test's database.
    std::unique_ptr<CStore> Open();
    bool Postgres() const { return GetParam() == "postgresql"; }
    // A URI of the test's schema, or the cluster's database itself (`ownSchema` false).
    std::string PostgresUri(bool ownSchema = true) const;
    // Runs SQL on the cluster's database (outside the test's schema).
    void OnCluster(const std::string& sql) const;

    int64_t Player(const std::string& name);
    CListing List(const std::string& course, int64_t player, double time, const std::string& flight,
                  int64_t when = 1);

    std::filesystem::path dir;
    std::string schema;
    std::unique_ptr<CStore> store;
};

// The names the two stores' tests carry.
std::string StoreName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace store_test
