#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace TovuTest
{

// The name of a case in a table of cases whose rows start with a "what" text: its letters and
// digits, every other character an underscore, as GoogleTest wants its test names.
struct CaseName
{
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        std::string name = info.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    }
};

} // namespace TovuTest
