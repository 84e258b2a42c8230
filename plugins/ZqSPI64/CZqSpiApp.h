#pragma once

class SpiDecoder;

// The library's start-up object: it owns the process-wide decoder that
// serves Analysis, DataConv, ClearDataArray and the oscilloscope interface,
// made when the library loads and destroyed when it unloads.
class CZqSpiApp {
 public:
  CZqSpiApp();
  ~CZqSpiApp();

  static CZqSpiApp& Instance();
  // The decoder; made again on request when it was dropped.
  SpiDecoder* Decoder(bool create);

 private:
  SpiDecoder* decoder_ = nullptr;
};
