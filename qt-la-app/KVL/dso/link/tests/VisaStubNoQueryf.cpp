// A VISA-style library that lacks viQueryf, for the legacy drivers' check
// of their required calls. Every call fails.
#include "VisaLayer.h"

extern "C" {
__attribute__((visibility("default"))) ViStatus viOpenDefaultRM(ViSession*) { return VI_ERROR_SYSTEM_ERROR; }
__attribute__((visibility("default"))) ViStatus viFindRsrc(ViSession, const char*, ViFindList*, ViUInt32*,
                                                           ViChar*) {
  return VI_ERROR_RSRC_NFOUND;
}
__attribute__((visibility("default"))) ViStatus viFindNext(ViFindList, ViChar*) {
  return VI_ERROR_RSRC_NFOUND;
}
__attribute__((visibility("default"))) ViStatus viOpen(ViSession, const char*, ViAccessMode, ViUInt32,
                                                       ViSession*) {
  return VI_ERROR_RSRC_NFOUND;
}
__attribute__((visibility("default"))) ViStatus viClose(ViObject) { return VI_SUCCESS; }
__attribute__((visibility("default"))) ViStatus viSetAttribute(ViObject, ViAttr, ViAttrState) {
  return VI_SUCCESS;
}
__attribute__((visibility("default"))) ViStatus viRead(ViSession, ViByte*, ViUInt32, ViUInt32*) {
  return VI_ERROR_IO;
}
__attribute__((visibility("default"))) ViStatus viWrite(ViSession, const ViByte*, ViUInt32, ViUInt32*) {
  return VI_ERROR_IO;
}
__attribute__((visibility("default"))) ViStatus viFlush(ViSession, ViUInt16) { return VI_SUCCESS; }
__attribute__((visibility("default"))) ViStatus viClear(ViSession) { return VI_SUCCESS; }
__attribute__((visibility("default"))) ViStatus viSetBuf(ViSession, ViUInt16, ViUInt32) { return VI_SUCCESS; }
__attribute__((visibility("default"))) ViStatus viPrintf(ViSession, const char*, ...) { return VI_ERROR_IO; }
__attribute__((visibility("default"))) ViStatus viScanf(ViSession, const char*, ...) { return VI_ERROR_IO; }
}
