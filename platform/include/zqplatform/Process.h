#pragma once

#include <cstdint>
#include <string>

// Process identity: the Linux forms of GetCurrentProcessId and GetUserName,
// and the folder of the running program (where its libraries, packs and
// plug-ins lie).
namespace zqplatform {

uint32_t currentProcessId();

// Login name of the user running this process; empty when unknown.
std::string currentUserName();

// Absolute folder of the running executable, without a trailing "/".
std::string executableDirectory();

}  // namespace zqplatform
