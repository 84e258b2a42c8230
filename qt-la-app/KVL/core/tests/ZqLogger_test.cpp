#include <gtest/gtest.h>

#include <easylogging++.h>

#include "core/logging/ZqLogger.h"

namespace {

bool enabledAt(el::Level level) {
  return el::Loggers::getLogger("trivial", true)->typedConfigurations()->enabled(level);
}
bool toStandardOutputAt(el::Level level) {
  return el::Loggers::getLogger("trivial", true)->typedConfigurations()->toStandardOutput(level);
}

TEST(ZqLoggerTest, SwitchesActOnOneLevelOrOnAll) {
  ZqLogger::setToStandardOutput(false, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setEnabled(true, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setEnabled(false, ZqLogger::Error);
  EXPECT_FALSE(enabledAt(el::Level::Error));
  EXPECT_TRUE(enabledAt(el::Level::Info));
  EXPECT_TRUE(enabledAt(el::Level::Warning));

  ZqLogger::setEnabled(false, static_cast<ZqLogger::LogLevel>(99));
  for (el::Level l : {el::Level::Debug, el::Level::Info, el::Level::Warning, el::Level::Error,
                      el::Level::Fatal, el::Level::Trace, el::Level::Verbose})
    EXPECT_FALSE(enabledAt(l));
  EXPECT_FALSE(toStandardOutputAt(el::Level::Info));

  ZqLogger::setToStandardOutput(true, ZqLogger::Info);
  EXPECT_TRUE(toStandardOutputAt(el::Level::Info));
  EXPECT_FALSE(toStandardOutputAt(el::Level::Warning));
  ZqLogger::setToStandardOutput(false, ZqLogger::Info);
}

TEST(ZqLoggerTest, InfoIsSilentWhenSwitchedOff) {
  ZqLogger::setEnabled(false, static_cast<ZqLogger::LogLevel>(0));
  ZqLogger::setToStandardOutput(false, static_cast<ZqLogger::LogLevel>(0));
  testing::internal::CaptureStdout();
  ZqLogger::info("should not appear");
  ZqLogger::setLevel(ZqLogger::Warning);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
