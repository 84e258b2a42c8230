#include "zqplatform/Process.h"

#include <gtest/gtest.h>
#include <unistd.h>

TEST(Process, IdentityMatchesTheRunningProgram) {
  EXPECT_EQ(zqplatform::currentProcessId(), static_cast<uint32_t>(::getpid()));
  EXPECT_FALSE(zqplatform::currentUserName().empty());
  const std::string dir = zqplatform::executableDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  EXPECT_NE(dir.back(), '/');
  EXPECT_EQ(::access((dir + "/platform_tests").c_str(), X_OK), 0);
}
