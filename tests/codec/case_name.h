#pragma once

// Parameterised cases named by the cases themselves, so that a case keeps its name from run to
// run and `ctest -R` and `ctest --rerun-failed` find it again.

#include <gtest/gtest.h>

#include <string>

namespace blankwhisper {

/// Names each case after its `name` field, which holds only letters, digits and underscores.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

} // namespace blankwhisper
