#include <gtest/gtest.h>

#include <clocale>

#include "PrivateHome.h"

int main(int argc, char** argv) {
  PrivateHome home;
  std::setlocale(LC_ALL, "C");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
