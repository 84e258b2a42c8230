#pragma once

// Transport type numbers of the remote-control server, also used in the
// saved transport settings. 1 is reserved and never listens.
namespace ZqVISATransport {
constexpr int Local = 2;
constexpr int TCP = 4;
constexpr int RPC = 8;
}  // namespace ZqVISATransport
