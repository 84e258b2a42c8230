#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "params/ParamEncoderFactory.h"
#include "params/cParamBase.h"
#include "params/tests/BlockExpect.h"

// One row of an encoder table: operations applied to a fresh encoder of the
// family, the value the last one answers (0 for setters), and the bytes the
// parameter block and the family's second block (analog or threshold block)
// must then differ in from a fresh encoder.
struct EncoderRow {
  std::string name;
  std::function<int64_t(zqparams::cParamBase&)> apply;
  int64_t result;
  std::vector<blockexpect::Patch> block;
  std::vector<blockexpect::Patch> second = {};
};

// The family's second block, or none.
inline std::pair<uint8_t*, int> SecondBlock(zqparams::cParamBase& e) {
  if (e.GetAnalogBlockSize() > 0) return {e.GetAnalogBlock(), e.GetAnalogBlockSize()};
  if (e.GetThresholdBlockSize() > 0) return {e.GetThresholdBlock(), e.GetThresholdBlockSize()};
  return {nullptr, 0};
}

inline void RunEncoderTable(int family, const std::vector<EncoderRow>& rows) {
  for (const EncoderRow& row : rows) {
    SCOPED_TRACE("family " + std::to_string(family) + ": " + row.name);
    std::unique_ptr<zqparams::cParamBase> fresh = zqparams::CreateParamEncoder(family);
    std::unique_ptr<zqparams::cParamBase> e = zqparams::CreateParamEncoder(family);
    ASSERT_TRUE(e);
    const std::vector<uint8_t> blockBefore(fresh->GetBlock(), fresh->GetBlock() + fresh->GetBlockSize());
    const auto second = SecondBlock(*fresh);
    const std::vector<uint8_t> secondBefore(second.first, second.first + second.second);

    EXPECT_EQ(row.apply(*e), row.result);

    const std::vector<uint8_t> blockAfter = blockexpect::Patched(blockBefore, row.block);
    EXPECT_EQ(
        blockexpect::Differences(blockAfter, e->GetBlock(), static_cast<std::size_t>(e->GetBlockSize())), "")
        << "parameter block";
    const auto actualSecond = SecondBlock(*e);
    const std::vector<uint8_t> secondAfter = blockexpect::Patched(secondBefore, row.second);
    EXPECT_EQ(blockexpect::Differences(secondAfter, actualSecond.first,
                                       static_cast<std::size_t>(actualSecond.second)),
              "")
        << "second block";
  }
}
