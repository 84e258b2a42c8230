#pragma once

#include <cstdint>

class cMainCtrl;
class MainCtrlPort;
namespace zqparams {
class cMsoCtrl;
}

// Step-by-step logic-analyzer capture on one device: run, poll the status,
// set the trigger position, force a trigger, read the captured data and
// the firmware-information block, and stop. Mixed-signal firmware in LA
// mode hands the work to the MSO stream; every other firmware uses control
// words and raw reads, all under the device lock.
class cLaCaptureControl {
 public:
  static constexpr uint32_t kRunMarker = 0x80000000;
  static constexpr uint32_t kStatusCapturing = 0x80000000;
  static constexpr uint32_t kStatusDataSeen = 0x20000000;
  static constexpr int32_t kInfoBlock = 1024;

  cLaCaptureControl(cMainCtrl& controller, MainCtrlPort& port) : controller_(controller), port_(port) {}

  bool RunLa();
  bool StopLa();
  bool StopLaEx(bool stopTrigger, bool stopStream);
  bool GetLaStatus(int32_t* status);
  int32_t ReadLa(uint32_t* buffer, int32_t size);
  int32_t ReadSram(uint32_t* buffer, int32_t size);
  int32_t ReadFWInfoBlock(void* buffer, int32_t size);
  bool SetTrigPos(uint64_t depthMiS, uint64_t percent);
  bool SetTrigState(bool armed);
  bool ForceTrigger();

  // Raw transfers and the stop of the capture engine.
  bool StopCapture();
  int32_t ReadRaw(uint32_t* buffer, int32_t bytes);
  bool WriteRaw(const int32_t* words, int32_t count);

  // The byte offset of the first information marker of a 1024-byte piece;
  // -1 without one or for any other length.
  static int FindFWInfoMarker(int32_t length, const uint32_t* words);

 private:
  zqparams::cMsoCtrl* Mso() const;
  bool LaMode();
  // Reads until size bytes came or a read brings nothing.
  int32_t ReadAll(uint8_t* buffer, int32_t size);

  cMainCtrl& controller_;
  MainCtrlPort& port_;
  bool streamRequested_ = false;
};
