// SimScope: one simulated oscilloscope for trying QRX by hand.
//   SimScope [--brand N] [--port P] [--pty] [--channels N] [--points N]
//            [--polls N] [--silent] [--short-blocks] [--indefinite-blocks]
//            [--oversize N] [--wrong-identity] [--no-extra-channels] [--refuse PREFIX]...
//            [--gds-kind N]
// Prints "TCP 127.0.0.1:<port>" and, with --pty, "PTY <path>", then serves
// until it is interrupted.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "SimScope.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

int usage() {
  std::fprintf(stderr,
               "usage: SimScope [--brand N] [--port P] [--pty] [--channels N] [--points N] [--polls N]\n"
               "                [--silent] [--short-blocks] [--indefinite-blocks] [--oversize N]\n"
               "                [--wrong-identity] [--no-extra-channels] [--refuse PREFIX]...\n"
               "                [--gds-kind N]   (GW Instek memory answers of a series, 0..3)\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  SimScopeOptions options;
  int port = 0;
  bool pty = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    auto number = [&](int low, int high, int* out) {
      if (!hasValue) return false;
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < low || value > high) return false;
      *out = static_cast<int>(value);
      return true;
    };
    bool ok = true;
    if (option == "--brand")
      ok = number(1, 8, &options.brand);
    else if (option == "--port")
      ok = number(0, 65535, &port);
    else if (option == "--pty")
      pty = true;
    else if (option == "--channels")
      ok = number(0, 12, &options.channels);
    else if (option == "--points")
      ok = number(1, 100000000, &options.recordLength);
    else if (option == "--polls")
      ok = number(0, 1000000, &options.pollsBeforeTrigger);
    else if (option == "--silent")
      options.silent = true;
    else if (option == "--short-blocks")
      options.shortBlocks = true;
    else if (option == "--indefinite-blocks")
      options.indefiniteBlocks = true;
    else if (option == "--oversize")
      ok = number(1, 64, &options.oversizeFactor);
    else if (option == "--wrong-identity")
      options.wrongIdentity = true;
    else if (option == "--no-extra-channels")
      options.answerBeyondChannels = false;
    else if (option == "--gds-kind")
      ok = number(0, 3, &options.gdsMemoryKind);
    else if (option == "--refuse" && hasValue)
      options.refusedPrefixes.push_back(argv[++i]);
    else
      ok = false;
    if (!ok) return usage();
  }
  SimScope scope(options);
  if (!scope.Start(port, pty)) {
    std::fprintf(stderr, "SimScope: cannot listen on port %d%s\n", port,
                 pty ? " or open a pseudo-terminal" : "");
    return 1;
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::printf("TCP 127.0.0.1:%d\n", scope.Port());
  if (pty) std::printf("PTY %s\n", scope.PtyPath().c_str());
  std::fflush(stdout);
  while (!stopRequested) ::pause();
  return 0;
}
