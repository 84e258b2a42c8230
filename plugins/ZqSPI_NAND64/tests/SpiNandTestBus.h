#pragma once

#include <cstdint>

#include "LineCapture.h"

// SPI NAND traffic on a LineCapture: line 0 CS#, 1 SCK, 2 to 5 SI/SO0 to
// HOLD#/SO3 (HOLD# idles high). One clock is 2 * half samples; the flash
// drives its bits either before the rising edge (read back on rising
// edges) or delay samples after each falling edge (read back on falling
// edges plus the output delay).
class SpiNandTestBus {
 public:
  explicit SpiNandTestBus(int64_t half = 4, int64_t delay = 2)
      : capture(0x21), half_(half), delay_(delay) {}  // CS# high, HOLD# high

  void Select() {
    capture.Set(0, false);
    capture.Wait(half_);
  }
  void Deselect(int64_t samples = 40) {
    capture.Wait(half_);
    capture.Set(0, true);
    capture.SetField(0x3C, 0x20);  // data lines released, HOLD# high
    capture.Wait(samples);
  }
  // Host bits at width 1, 2 or 4 (most significant unit first).
  void Host(uint32_t value, int width = 1, int bits = 8) {
    for (int k = bits / width - 1; k >= 0; --k)
      Unit(Lines(width), ((value >> (k * width)) & Mask(width)) << 2, 0, 0);
  }
  void Flash(uint32_t value, int width = 1) {
    const uint32_t lines = width == 1 ? 0x08u : Lines(width);
    const int shift = width == 1 ? 3 : 2;
    for (int k = 8 / width - 1; k >= 0; --k)
      Unit(0, 0, lines, ((value >> (k * width)) & Mask(width)) << shift);
  }
  // An unknown opcode's pair: SI byte on SO0, SO byte on SO1 after falls.
  void Pair(uint8_t si, uint8_t so) {
    for (int k = 7; k >= 0; --k) Unit(0x04, uint32_t((si >> k) & 1) << 2, 0x08, uint32_t((so >> k) & 1) << 3);
  }
  // Bits on both clock edges, one per edge on SI/SO0 (host) or SO/SO1
  // (flash), each set just after the edge before it.
  void DoubleRate(uint32_t value, int bits, bool flash) {
    const uint32_t line = flash ? 0x08u : 0x04u;
    for (int k = bits - 1; k >= 0; --k) {
      capture.Wait(1);
      capture.SetField(line, ((value >> k) & 1) ? line : 0);
      capture.Wait(half_ - 1);
      capture.Set(1, !capture.Level(1));
    }
  }
  void Idle(int64_t samples) { capture.Wait(samples); }
  // A CS# high pulse of samples inside a command.
  void CsPulse(int64_t samples) {
    capture.Set(0, true);
    capture.Wait(samples);
    capture.Set(0, false);
    capture.Wait(1);
  }
  void Finish() { capture.Finish(half_ * 4); }
  int64_t Now() const { return capture.Now(); }

  LineCapture capture;

 private:
  static uint32_t Mask(int width) { return (1u << width) - 1; }
  static uint32_t Lines(int width) { return Mask(width) << 2; }
  // Host bits change right after the previous falling edge, flash bits
  // delay samples after it (the flash launches each bit on a falling edge),
  // so both are stable at the rising edge and the flash's at fall + delay.
  void Unit(uint32_t hostMask, uint32_t host, uint32_t flashMask, uint32_t flash) {
    if (hostMask) capture.SetField(hostMask, host);
    int64_t waited = 0;
    if (flashMask) {
      capture.Wait(delay_);
      capture.SetField(flashMask, flash);
      waited = delay_;
    }
    capture.Wait(half_ - waited);
    capture.Set(1, true);
    capture.Wait(half_);
    capture.Set(1, false);
  }

  int64_t half_;
  int64_t delay_;
};
