#include "CZqeSPIApp.h"

#include <memory>

#include "eSPIDecoder.h"

namespace {

std::unique_ptr<eSPIDecoder> Shared;

}  // namespace

CZqeSPIApp::CZqeSPIApp() { InitInstance(); }

CZqeSPIApp::~CZqeSPIApp() { ExitInstance(); }

int CZqeSPIApp::InitInstance() {
  if (!Shared) Shared = std::make_unique<eSPIDecoder>();
  return 1;
}

int CZqeSPIApp::ExitInstance() {
  Shared.reset();
  return 0;
}

eSPIDecoder& CZqeSPIApp::SharedDecoder() {
  if (!Shared) Shared = std::make_unique<eSPIDecoder>();
  return *Shared;
}

static CZqeSPIApp TheApp;
