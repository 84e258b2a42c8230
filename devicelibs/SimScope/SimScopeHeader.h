#pragma once

#include <string>

// SCPI header matching of the simulated oscilloscopes: a pattern such as
// ":CHANnel#:SCALe?" names each node with its required upper-case short form
// and an optional lower-case rest; "#" stands for a channel number. The
// input header matches when every node is the short or the long form (any
// letter case), the leading colon is optional, and "?" agrees.
namespace simscope {

// True when header matches; *number receives the number of the "#" node
// (1 when the node carries none), or stays untouched without one.
bool HeaderMatches(const char* pattern, const std::string& header, int* number = nullptr);

}  // namespace simscope
