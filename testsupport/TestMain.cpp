#include <gtest/gtest.h>

#include <clocale>

#include "TestEnvironment.h"

int main(int argc, char** argv) {
  TestEnvironment environment;
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
