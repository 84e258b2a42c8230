#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "params/cBaseCtrl.h"
#include "params/tests/BlockExpect.h"
#include "params/tests/FakeHolder.h"

// One row of a controller table: the encoder and controller set up, one
// FillCmdBlock of `type` into a zeroed buffer of `bufferSize` bytes (0: the
// encoder's own block, in place), its result, and the bytes the filled
// buffer must differ in from what it held before.
struct FillRow {
  std::string name;
  std::function<void(zqparams::cParamBase&, zqparams::cBaseCtrl&)> setup;
  uint8_t type;
  int32_t bufferSize;
  bool result;
  std::vector<blockexpect::Patch> bytes;
};

using ControllerMaker = std::function<std::unique_ptr<zqparams::cBaseCtrl>(zqparams::ParamHolderAccess*)>;

inline void RunFillTable(int family, const ControllerMaker& make, const std::vector<FillRow>& rows,
                         const std::function<void(FakeHolder&)>& models = nullptr) {
  for (const FillRow& row : rows) {
    SCOPED_TRACE("family " + std::to_string(family) + ": " + row.name);
    FakeHolder holder(family);
    if (models) models(holder);
    std::unique_ptr<zqparams::cBaseCtrl> ctrl = make(&holder);
    zqparams::cParamBase& encoder = *holder.Encoder();
    if (row.setup) row.setup(encoder, *ctrl);

    std::vector<uint8_t> buffer(static_cast<std::size_t>(row.bufferSize), 0);
    uint8_t* target = row.bufferSize > 0 ? buffer.data() : encoder.GetBlock();
    const std::size_t size =
        row.bufferSize > 0 ? buffer.size() : static_cast<std::size_t>(encoder.GetBlockSize());
    const std::vector<uint8_t> before(target, target + size);

    EXPECT_EQ(ctrl->FillCmdBlock(row.type, row.bufferSize > 0 ? buffer.data() : nullptr, row.bufferSize),
              row.result);
    EXPECT_EQ(blockexpect::Differences(blockexpect::Patched(before, row.bytes), target, size), "");
  }
}
