#include "zqplatform/PrivateFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class PrivateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zqprivateXXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir;
};

TEST_F(PrivateFileTest, ReplacesTheContentsWithOwnerOnlyMode) {
  const std::string path = dir + "/info.bin";
  { std::ofstream(path) << "an older and longer content"; }
  ::chmod(path.c_str(), 0644);
  ASSERT_TRUE(zqplatform::writePrivateFile(path.c_str(), "abc", 3));
  EXPECT_EQ(Read(path), "abc");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrivateFileTest, APlantedLinkIsNotFollowed) {
  const std::string target = dir + "/target";
  { std::ofstream(target) << "keep"; }
  const std::string link = dir + "/info.bin";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(zqplatform::writePrivateFile(link.c_str(), "abc", 3));
  EXPECT_EQ(Read(target), "keep");
  // Nor a dangling one, which would create the file elsewhere.
  const std::string dangling = dir + "/other.bin";
  ASSERT_EQ(::symlink((dir + "/nowhere").c_str(), dangling.c_str()), 0);
  EXPECT_FALSE(zqplatform::writePrivateFile(dangling.c_str(), "abc", 3));
  EXPECT_NE(::access((dir + "/nowhere").c_str(), F_OK), 0);
}

TEST_F(PrivateFileTest, AFifoInThePlaceIsRefused) {
  const std::string fifo = dir + "/info.bin";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(zqplatform::writePrivateFile(fifo.c_str(), "abc", 3));
}

}  // namespace
