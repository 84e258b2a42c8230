#include "cPktDevLibrary.h"

#include <string>

#include "FwPackLibrary.h"
#include "zqplatform/Process.h"

cPktDevLibrary::cPktDevLibrary() : QLibrary(nullptr) {}

bool cPktDevLibrary::LoadAndResolve() {
  bool loaded = isLoaded();
  for (const std::string& folder : {zqplatform::executableDirectory(), RunLibraryFolder()}) {
    if (loaded) break;
    if (folder.empty()) continue;
    setFileName(QString::fromStdString(folder + "/libZqPktDevice64.so"));
    loaded = load();
  }
  if (!loaded) return false;
  Resolve("InitUSBMng", InitUSBMng);
  Resolve("CloseUSBMng", CloseUSBMng);
  Resolve("GetProcessIDCnt", GetProcessIDCnt);
  Resolve("GetDeviceInfo", GetDeviceInfo);
  Resolve("RegProductID", RegProductID);
  Resolve("GetRegProductID", GetRegProductID);
  Resolve("GetDeviceCnt", GetDeviceCnt);
  Resolve("ConnectDev", ConnectDev);
  Resolve("GetUSBType", GetUSBType);
  Resolve("GetModelID", GetModelID);
  Resolve("GetSN", GetSN);
  Resolve("GetTestCode", GetTestCode);
  Resolve("SetTestCode", SetTestCode);
  Resolve("LoadFpgaFw", LoadFpgaFw);
  Resolve("WriteCmd", WriteCmd);
  Resolve("WriteData", WriteData);
  Resolve("ReadData", ReadData);
  Resolve("IsConnect", IsConnect);
  Resolve("ReadEeprom", ReadEeprom);
  Resolve("WriteEeprom", WriteEeprom);
  Resolve("RW_TCA", RW_TCA);
  Resolve("WriteToCtrlEndPoint", WriteToCtrlEndPoint);
  Resolve("ReadFromCtrlEndPoint", ReadFromCtrlEndPoint);
  Resolve("ReadEepromEx", ReadEepromEx);
  Resolve("ClearLeakData", ClearLeakData);
  Resolve("SetWaitTimeOut", SetWaitTimeOut);
  Resolve("SetFPGAMasterEnd", SetFPGAMasterEnd);
  Resolve("SetSystemLogCallback", SetSystemLogCallback);
  Resolve("SendPktCmd", SendPktCmd);
  Resolve("CancelPktResponse", CancelPktResponse);
  Resolve("IsPktResponsePending", IsPktResponsePending);
  Resolve("WaitForPktResponse", WaitForPktResponse);
  Resolve("DequeueEvent", DequeueEvent);
  return true;
}
