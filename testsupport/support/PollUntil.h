#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// Waiting for a condition in tests without an event loop: poll it every few
// milliseconds until it holds or the time is up, instead of sleeping a fixed
// time and hoping.
inline bool PollUntil(const std::function<bool()>& done, int ms = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The kernel's id of the calling thread.
inline long CurrentThreadId() { return ::syscall(SYS_gettid); }

// Whether a thread of this process sleeps in the kernel (state S): a thread
// that was running the library call it was started for now waits inside it.
inline bool ThreadSleeps(long threadId) {
  std::ifstream stat("/proc/self/task/" + std::to_string(threadId) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // "tid (name) S ...": the state follows the name's closing parenthesis.
  const size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'S';
}

// Whether a text file holds a line with the given text.
inline bool FileHolds(const std::string& path, const std::string& text) {
  std::ifstream file(path);
  const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return all.find(text) != std::string::npos;
}
