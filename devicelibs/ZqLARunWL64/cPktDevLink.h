#pragma once

#include "cPktDevBinding.h"
#include "params/PacketLink.h"

// The family controllers' transfers, passed to the packet-device binding.
class cPktDevLink : public zqparams::PacketLink {
 public:
  explicit cPktDevLink(cPktDevBinding* binding) : binding_(binding) {}

  bool WriteData(uint32_t device, const uint8_t* data, int32_t length) override {
    return binding_ && binding_->WriteData(device, data, length);
  }
  bool ReadData(uint32_t device, uint8_t* buffer, int32_t* length) override {
    return binding_ && binding_->ReadData(device, buffer, length);
  }
  bool RW_TCA(uint32_t device, uint8_t* data, int32_t length, int32_t port, int32_t value,
              int32_t write) override {
    return binding_ && binding_->RW_TCA(device, data, length, port, value, write);
  }
  bool WriteToCtrlEndPoint(uint32_t device, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                           int32_t length) override {
    return binding_ && binding_->WriteToCtrlEndPoint(device, request, value, index, data, length);
  }
  bool ReadFromCtrlEndPoint(uint32_t device, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                            int32_t* length) override {
    return binding_ && binding_->ReadFromCtrlEndPoint(device, request, value, index, data, length);
  }

 private:
  cPktDevBinding* binding_;
};
