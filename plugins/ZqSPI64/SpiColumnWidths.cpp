#include "SpiColumnWidths.h"

namespace {

// Room for 32 data columns; until the first report: 160, 40 x 17, 0.
int32_t Widths[40] = {160, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 0};

}  // namespace

const int32_t* SpiColumnWidths() { return Widths; }

void SetSpiColumnWidths(int n, int w, bool) {
  if (n < 1) n = 1;
  if (n > 32) n = 32;
  Widths[0] = 160;
  for (int k = 1; k <= n; ++k) Widths[k] = w < 9 ? 40 : w + 32;
  Widths[n + 1] = 160;
  Widths[n + 2] = 160;
  Widths[n + 3] = 0;
}
