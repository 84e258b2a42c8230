#include "cMainCtrl.h"

#include <cstring>

#include "la/cLaRun.h"

cMainCtrl::cMainCtrl(uint32_t deviceIndex, cParamHolder* holder, cPktDevBinding* binding, FwPackLibrary* pack)
    : deviceIndex_(deviceIndex), holder_(holder), binding_(binding), pack_(pack), laRun_(new cLaRun(*this)) {}

cMainCtrl::~cMainCtrl() = default;

void cMainCtrl::SetDeviceRecord(const uint8_t* record) {
  if (record) std::memcpy(deviceRecord_.data(), record, deviceRecord_.size());
}

bool cMainCtrl::Connect(int mode) {
  connectMode_ = mode;
  connected_ = false;
  return connected_;
}

bool cMainCtrl::Disconnect() {
  connected_ = false;
  return true;
}

bool cMainCtrl::SetDemoModel(int model, int variant) {
  demoModel_ = model;
  demoVariant_ = variant;
  offline_ = true;
  return true;
}
