#pragma once

#include <cstdint>

// One keyword of the remote command language. The table of these records is
// a keyword tree written out depth first: every inner node is followed by
// its children, and a record whose level drops below its predecessor's
// closes the subtrees above it.
struct RemoteCommandRecord {
  int32_t level;             // depth in the tree, 0 for a top keyword
  const char* longKeyword;   // upper case, with a trailing "?" for a query
  const char* shortKeyword;  // tried after the long keyword; may be null
  uint32_t flags;            // RemoteCommandRecord::RegExp, ::NoTemplate
  uint32_t pathBits;         // pre-check requirements added by this keyword
  uint32_t functionIndex;    // 1 for an inner node without an operation

  static constexpr uint32_t RegExp = 0x40000000u;      // the keyword is a pattern
  static constexpr uint32_t NoTemplate = 0x20000000u;  // left out of the monitor's templates
  static constexpr uint32_t InnerNode = 1u;
};
