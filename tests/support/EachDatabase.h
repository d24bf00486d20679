#pragma once

#include "support/OnlineServerProcess.h"

#include <gtest/gtest.h>

#include <string>

namespace TovuTest
{

// A test run on each database the online server keeps its store in: "sqlite" (a file in the
// test's folder) and "postgresql" (a schema of its own on the run's cluster; skipped when the
// run started none). Instantiate with DATABASES and DatabaseName.
class EachDatabase : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        databaseUrl = std::string(GetParam()) == "sqlite" ? "sqlite:" : FreshPostgresUrl();
        if (databaseUrl.empty()) {
            GTEST_SKIP() << "no PostgreSQL cluster for this run (TOVU_TEST_POSTGRES_URL)";
        }
    }

    std::string databaseUrl;
};

inline const auto DATABASES = testing::Values("sqlite", "postgresql");

inline std::string DatabaseName(const testing::TestParamInfo<const char*>& info) { return info.param; }

} // namespace TovuTest
