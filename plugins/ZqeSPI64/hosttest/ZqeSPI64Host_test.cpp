#include <gtest/gtest.h>
TEST(ZqeSPI64Host, Placeholder) {}
