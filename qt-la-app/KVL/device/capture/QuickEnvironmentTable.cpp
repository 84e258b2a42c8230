#include "device/capture/QuickEnvironmentTable.h"

namespace {
std::vector<int> Run(int first, int last) {
  std::vector<int> v;
  for (int c = first; c <= last; ++c) v.push_back(c);
  return v;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

const std::vector<QuickEnvironment>& QuickEnvironments() {
  static const std::vector<QuickEnvironment> table = [] {
    const std::vector<int> mmcProbe = {7, 23, 16, 21, 22, 6, 17, 18, 19, 20, 4};
    const std::vector<int> sd40 = {18, 19, 16, 17, 21, 20};
    const std::vector<int> mmcSd = {4, 21, 5, 6, 19, 20};
    return std::vector<QuickEnvironment>{
        {0, 2, "", 1600, {}},
        {22,
         17,
         "MMC",
         850,
         {{"MMC Probe", 2400000000ull, 1, mmcProbe, mmcProbe, true},
          {"LA Probe", 2400000000ull, 0, Run(0, 10), Run(0, 10), true}}},
        {23,
         18,
         "NAND Flash",
         800,
         {{"NAND Probe (HS400)", 2400000000ull, 1, Join(Run(12, 18), Run(4, 11)), Run(4, 18), true},
          {"NAND Probe", 1000000000ull, 0, Join(Run(44, 50), Run(36, 43)), Run(36, 50), false},
          {"LA Probe", 1000000000ull, 0, Join(Join(Run(8, 13), Run(0, 7)), {36}), Run(0, 14), false}}},
        {24,
         17,
         "SDIO",
         850,
         {{"SD 4.0 Probe", 2400000000ull, 1, sd40, sd40, true},
          {"MMC Probe + SD Adapter", 2400000000ull, 1, mmcSd, mmcSd, true},
          {"LA Probe", 2400000000ull, 0, Run(0, 5), Run(0, 5), true}}},
    };
  }();
  return table;
}

const QuickEnvironment* FindQuickEnvironment(int id, int* position) {
  const std::vector<QuickEnvironment>& table = QuickEnvironments();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].id != id) continue;
    if (position) *position = int(i);
    return &table[i];
  }
  return nullptr;
}
