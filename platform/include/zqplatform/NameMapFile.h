#pragma once

#include <string>
#include <utility>
#include <vector>

// A small per-user table of names and where they lead, one "name = target"
// per line; blank lines and lines starting with "#" are ignored, spaces
// around both sides are dropped. The VISA-style library keeps its resource
// aliases in one, the oscilloscope link its COM port map in another.
namespace zqplatform {

using NameMap = std::vector<std::pair<std::string, std::string>>;

// The entries of the file in file order; empty when it cannot be read.
// Files larger than 1 MB are not read.
NameMap readNameMapFile(const std::string& path);

// Target of name (compared without regard to case), or empty.
std::string lookUpName(const NameMap& map, const std::string& name);

// The per-user file: the environment variable envName when set and not
// empty, else $XDG_CONFIG_HOME (or ~/.config) + "/Telvo/QRX/" + fileName.
std::string userConfigFile(const char* envName, const char* fileName);

}  // namespace zqplatform
