#pragma once

#include "support/EachDatabase.h"
#include "support/TempDir.h"

#include <memory>

namespace TovuTest
{

// The real server started on each database (see EachDatabase), over a data folder of the test's own.
class ServerOnEachDatabase : public EachDatabase
{
protected:
    void SetUp() override
    {
        EachDatabase::SetUp();
        if (IsSkipped()) {
            return;
        }
        server = std::make_unique<OnlineServerProcess>(data.Path().string(), databaseUrl);
        ASSERT_TRUE(server->Start());
    }

    TempDir data;
    std::unique_ptr<OnlineServerProcess> server;
};

} // namespace TovuTest
