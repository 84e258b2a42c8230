#include "CZqSpiApp.h"

#include "SpiDecoder.h"

namespace {
// Made at library load, like the decoder it owns.
CZqSpiApp& LoadTimeApp = CZqSpiApp::Instance();
}  // namespace

CZqSpiApp::CZqSpiApp() : decoder_(new SpiDecoder) {}

CZqSpiApp::~CZqSpiApp() { delete decoder_; }

CZqSpiApp& CZqSpiApp::Instance() {
  static CZqSpiApp app;
  return app;
}

SpiDecoder* CZqSpiApp::Decoder(bool create) {
  if (!decoder_ && create) decoder_ = new SpiDecoder;
  return decoder_;
}
