#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Every test program runs with a home folder of its own, so settings files,
// documents and caches of the person running the tests are never touched and
// parallel test programs never share them. Removed when the program ends.
class PrivateHome {
 public:
  PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qrx-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    ::setenv("HOME", path_.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
      const std::string sub = path_ + "/" + (std::string(name) == "XDG_RUNTIME_DIR" ? "run" : name);
      std::filesystem::create_directories(sub);
      std::filesystem::permissions(sub, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace);
      ::setenv(name, sub.c_str(), 1);
    }
  }
  ~PrivateHome() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  std::string path_;
};
