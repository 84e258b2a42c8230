#pragma once

#include <cstdint>

// Exported interface of libVisaLayer.so: the subset of the published VISA C
// interface that the oscilloscope link calls, over raw TCP and serial lines.
//
// Resources:
//   TCPIP[board]::<host>::<port>::SOCKET       TCP to that port
//   TCPIP[board]::<host>[::<device>]::INSTR    raw SCPI on TCP port 5025
//                                              (VXI-11 and HiSLIP are not spoken)
//   USB...::INSTR, ASRLn::INSTR                through the alias table
// The alias table is a per-user file (see VisaAliasTable.h) of lines
// "<resource> = <host>:<port>" or "<resource> = <tty path> [baud]"; an alias
// also redirects a TCPIP resource. viFindRsrc lists only alias entries.
//
// A read ends at the instrument's line feed (status VI_SUCCESS), at the
// requested size (VI_SUCCESS_MAX_CNT) or at the time-out (VI_ERROR_TMO, with
// the bytes that came counted).
#define VISALAYER_API extern "C" __attribute__((visibility("default")))

using ViStatus = int32_t;
using ViSession = uint32_t;
using ViObject = uint32_t;
using ViFindList = uint32_t;
using ViUInt32 = uint32_t;
using ViUInt16 = uint16_t;
using ViInt32 = int32_t;
using ViAttr = uint32_t;
using ViAttrState = uint64_t;
using ViAccessMode = uint32_t;
using ViChar = char;
using ViByte = unsigned char;

constexpr ViStatus VI_SUCCESS = 0;
constexpr ViStatus VI_SUCCESS_MAX_CNT = 0x3FFF0006;
constexpr ViStatus VI_ERROR_SYSTEM_ERROR = static_cast<ViStatus>(0xBFFF0000u);
constexpr ViStatus VI_ERROR_INV_OBJECT = static_cast<ViStatus>(0xBFFF000Eu);
constexpr ViStatus VI_ERROR_INV_EXPR = static_cast<ViStatus>(0xBFFF0010u);
constexpr ViStatus VI_ERROR_RSRC_NFOUND = static_cast<ViStatus>(0xBFFF0011u);
constexpr ViStatus VI_ERROR_INV_RSRC_NAME = static_cast<ViStatus>(0xBFFF0012u);
constexpr ViStatus VI_ERROR_TMO = static_cast<ViStatus>(0xBFFF0015u);
constexpr ViStatus VI_ERROR_NSUP_ATTR = static_cast<ViStatus>(0xBFFF001Du);
constexpr ViStatus VI_ERROR_NSUP_ATTR_STATE = static_cast<ViStatus>(0xBFFF001Eu);
constexpr ViStatus VI_ERROR_INV_FMT = static_cast<ViStatus>(0xBFFF002Cu);
constexpr ViStatus VI_ERROR_IO = static_cast<ViStatus>(0xBFFF003Eu);
constexpr ViStatus VI_ERROR_NSUP_OPER = static_cast<ViStatus>(0xBFFF0067u);
constexpr ViStatus VI_ERROR_USER_BUF = static_cast<ViStatus>(0xBFFF0071u);
constexpr ViStatus VI_ERROR_RSRC_BUSY = static_cast<ViStatus>(0xBFFF0072u);
constexpr ViStatus VI_ERROR_CONN_LOST = static_cast<ViStatus>(0xBFFF00A6u);

constexpr ViAttr VI_ATTR_TMO_VALUE = 0x3FFF001A;
constexpr ViAttr VI_ATTR_TERMCHAR = 0x3FFF0018;
constexpr ViAttr VI_ATTR_TERMCHAR_EN = 0x3FFF0038;
constexpr ViAttr VI_ATTR_ASRL_BAUD = 0x3FFF0021;

// Size of the description buffers of viFindRsrc and viFindNext.
constexpr int VI_FIND_BUFLEN = 256;

VISALAYER_API ViStatus viOpenDefaultRM(ViSession* resourceManager);
VISALAYER_API ViStatus viFindRsrc(ViSession resourceManager, const char* expression, ViFindList* findList,
                                  ViUInt32* count, ViChar* description);
VISALAYER_API ViStatus viFindNext(ViFindList findList, ViChar* description);
VISALAYER_API ViStatus viOpen(ViSession resourceManager, const char* resource, ViAccessMode mode,
                              ViUInt32 openTimeout, ViSession* session);
VISALAYER_API ViStatus viClose(ViObject object);
VISALAYER_API ViStatus viSetAttribute(ViObject object, ViAttr attribute, ViAttrState value);
VISALAYER_API ViStatus viRead(ViSession session, ViByte* buffer, ViUInt32 count, ViUInt32* countRead);
VISALAYER_API ViStatus viWrite(ViSession session, const ViByte* buffer, ViUInt32 count,
                               ViUInt32* countWritten);
VISALAYER_API ViStatus viFlush(ViSession session, ViUInt16 mask);
VISALAYER_API ViStatus viClear(ViSession session);
VISALAYER_API ViStatus viSetBuf(ViSession session, ViUInt16 mask, ViUInt32 size);
// Formatted I/O for the older drivers: printf and scanf conversions
// (%d %i %u %o %x %X %c %s %f %e %g with flags, width, precision and the
// length modifiers h, l, ll); the VISA-only conversions are refused with
// VI_ERROR_INV_FMT. viScanf and viQueryf read one line.
VISALAYER_API ViStatus viPrintf(ViSession session, const char* format, ...);
VISALAYER_API ViStatus viScanf(ViSession session, const char* format, ...);
VISALAYER_API ViStatus viQueryf(ViSession session, const char* writeFormat, const char* readFormat, ...);

// The function types, for callers that bind the calls by name.
using ViOpenDefaultRMFn = ViStatus (*)(ViSession*);
using ViFindRsrcFn = ViStatus (*)(ViSession, const char*, ViFindList*, ViUInt32*, ViChar*);
using ViFindNextFn = ViStatus (*)(ViFindList, ViChar*);
using ViOpenFn = ViStatus (*)(ViSession, const char*, ViAccessMode, ViUInt32, ViSession*);
using ViCloseFn = ViStatus (*)(ViObject);
using ViSetAttributeFn = ViStatus (*)(ViObject, ViAttr, ViAttrState);
using ViReadFn = ViStatus (*)(ViSession, ViByte*, ViUInt32, ViUInt32*);
using ViWriteFn = ViStatus (*)(ViSession, const ViByte*, ViUInt32, ViUInt32*);
using ViFlushFn = ViStatus (*)(ViSession, ViUInt16);
using ViClearFn = ViStatus (*)(ViSession);
using ViSetBufFn = ViStatus (*)(ViSession, ViUInt16, ViUInt32);
using ViPrintfFn = ViStatus (*)(ViSession, const char*, ...);
using ViScanfFn = ViStatus (*)(ViSession, const char*, ...);
using ViQueryfFn = ViStatus (*)(ViSession, const char*, const char*, ...);
