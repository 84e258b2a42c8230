#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "zqplatform/NamedLock.h"
#include "zqplatform/ProcessLiveness.h"
#include "zqplatform/SharedMemory.h"
#include "zqplatform/Sleep.h"

namespace {

std::string uniqueName(const char* what) { return std::string(what) + "-" + std::to_string(::getpid()); }

// A child that runs `body` and then waits to be killed.
template <typename Body>
pid_t childDoing(Body body) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  char byte = 0;
  const ssize_t n = ::read(ready[0], &byte, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  return n == 1 ? pid : -1;
}

TEST(NamedLock, LockOfAKilledHolderPassesToTheNextWaiter) {
  const std::string name = uniqueName("lock");
  const pid_t holder = childDoing([&] {
    // Held until the process dies: the object is never destroyed.
    (new zqplatform::NamedLock(name))->lock();
  });
  ASSERT_GT(holder, 0);
  zqplatform::NamedLock lock(name);
  std::atomic<bool> acquired{false};
  std::thread waiter([&] {
    acquired = lock.lock();
    lock.unlock();
  });
  zqplatform::setSleepScale(1);
  zqplatform::sleepMs(100);
  EXPECT_FALSE(acquired) << "the living holder excludes us";
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  waiter.join();
  EXPECT_TRUE(acquired);
  zqplatform::NamedLock::remove(name);
}

TEST(NamedLock, ThreadsOfOneProcessExcludeEachOther) {
  const std::string name = uniqueName("threads");
  zqplatform::NamedLock lock(name);
  int counter = 0;
  std::thread threads[4];
  for (auto& t : threads)
    t = std::thread([&] {
      for (int i = 0; i < 2000; ++i) {
        ASSERT_TRUE(lock.lock());
        const int seen = counter;
        std::this_thread::yield();
        counter = seen + 1;
        lock.unlock();
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8000);
  zqplatform::NamedLock::remove(name);
}

TEST(ProcessLiveness, TellsLivingDeadAndReusedProcesses) {
  EXPECT_TRUE(zqplatform::isProcessAlive(::getpid()));
  EXPECT_FALSE(zqplatform::isProcessAlive(0));
  EXPECT_FALSE(zqplatform::isProcessAlive(-5));
  EXPECT_NE(zqplatform::processStartTag(::getpid()), 0);
  EXPECT_EQ(zqplatform::processStartTag(0), 0);

  const pid_t child = childDoing([] {});
  ASSERT_GT(child, 0);
  EXPECT_TRUE(zqplatform::isProcessAlive(child));
  const int32_t tag = zqplatform::processStartTag(child);
  EXPECT_NE(tag, 0);
  ::kill(child, SIGKILL);
  for (int i = 0; i < 200 && zqplatform::isProcessAlive(child); ++i) ::usleep(5000);
  EXPECT_FALSE(zqplatform::isProcessAlive(child)) << "a killed process counts as dead before it is reaped";
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(zqplatform::isProcessAlive(child));
  EXPECT_EQ(zqplatform::processStartTag(child), 0);
  // init (pid 1) belongs to another user or was started long ago: alive, own tag.
  EXPECT_TRUE(zqplatform::isProcessAlive(1));
}

TEST(SharedMemory, CreateAttachAndPrivacy) {
  const std::string name = uniqueName("segment");
  zqplatform::SharedMemory first(name);
  ASSERT_TRUE(first.create(4096));
  static_cast<char*>(first.data())[10] = 42;
  zqplatform::SharedMemory again(name);
  EXPECT_FALSE(again.create(4096));
  EXPECT_EQ(again.error(), zqplatform::SharedMemory::Error::AlreadyExists);
  ASSERT_TRUE(again.attach(true));
  EXPECT_EQ(again.size(), 4096u);
  EXPECT_EQ(static_cast<const char*>(again.data())[10], 42);

  struct stat info {};
  ASSERT_EQ(::stat(("/dev/shm" + first.systemName()).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_uid, ::geteuid());
  EXPECT_NE(first.systemName().find(std::to_string(::geteuid())), std::string::npos);

  ::chmod(("/dev/shm" + first.systemName()).c_str(), 0666);
  zqplatform::SharedMemory opened(name);
  EXPECT_FALSE(opened.attach(false)) << "a segment others may write is refused";
  EXPECT_EQ(opened.error(), zqplatform::SharedMemory::Error::PermissionDenied);
  zqplatform::SharedMemory::remove(name);
  zqplatform::SharedMemory gone(name);
  EXPECT_FALSE(gone.attach(false));
  EXPECT_EQ(gone.error(), zqplatform::SharedMemory::Error::NotFound);
}

// Removing a namespace takes its segments and locks and nothing of another
// namespace or of none.
TEST(SharedMemory, RemovingANamespaceLeavesTheOthers) {
  const std::string uid = std::to_string(::geteuid());
  const std::string gone = uniqueName("gone");
  const std::string kept = uniqueName("kept");
  const std::vector<std::string> files = {
      "zq." + uid + "." + gone + ".qipc_sharedmemory_A", "zq." + uid + "." + gone + ".qipc_systemsem_A",
      "zq." + uid + "." + kept + ".qipc_sharedmemory_A", "zq." + uid + ".qipc_sharedmemory_" + gone};
  for (const std::string& f : files) {
    const int fd = ::shm_open(("/" + f).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0) << f;
    ::close(fd);
  }
  auto exists = [](const std::string& f) { return ::access(("/dev/shm/" + f).c_str(), F_OK) == 0; };
  const std::vector<std::string> spaces = zqplatform::SharedMemory::namespacesInUse();
  EXPECT_NE(std::find(spaces.begin(), spaces.end(), gone), spaces.end());
  EXPECT_NE(std::find(spaces.begin(), spaces.end(), kept), spaces.end());
  EXPECT_EQ(std::find(spaces.begin(), spaces.end(), "qipc_sharedmemory_" + gone), spaces.end())
      << "an object without a namespace is not one";

  zqplatform::SharedMemory::removeNamespace(gone);
  EXPECT_FALSE(exists(files[0]));
  EXPECT_FALSE(exists(files[1]));
  EXPECT_TRUE(exists(files[2]));
  EXPECT_TRUE(exists(files[3]));
  zqplatform::SharedMemory::removeNamespace(kept);
  EXPECT_FALSE(exists(files[2]));
  ::shm_unlink(("/" + files[3]).c_str());
}

TEST(Sleep, ScaleShortensEveryWait) {
  zqplatform::setSleepScale(0);
  const uint64_t start = zqplatform::monotonicMs();
  zqplatform::sleepMs(5000);
  EXPECT_LT(zqplatform::monotonicMs() - start, 100u);
  zqplatform::setSleepScale(0.01);
  const uint64_t scaled = zqplatform::monotonicMs();
  zqplatform::sleepMs(2000);
  const uint64_t took = zqplatform::monotonicMs() - scaled;
  EXPECT_GE(took, 19u);
  EXPECT_LT(took, 1000u);
  zqplatform::setSleepScale(1);
}

}  // namespace
