#pragma once

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// A process keeps the USB transport its first Init chose, so each host runs
// in a process of its own; its failures go to its standard error, which the
// death test shows, and its exit code says whether it passed.
namespace freshprocess {

inline void runAndReport(void (*body)()) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
    body();
  }
  int failures = 0;
  for (int i = 0; i < results.size(); ++i) {
    const ::testing::TestPartResult& r = results.GetTestPartResult(i);
    if (!r.failed()) continue;
    ++failures;
    std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "?", r.line_number(), r.message());
  }
  std::exit(failures == 0 ? 0 : 1);
}

}  // namespace freshprocess

#define EXPECT_PASSES_IN_FRESH_PROCESS(body)                                           \
  do {                                                                                 \
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";                            \
    EXPECT_EXIT(::freshprocess::runAndReport(body), ::testing::ExitedWithCode(0), ""); \
  } while (0)
