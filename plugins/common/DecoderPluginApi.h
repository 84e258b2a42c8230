/* The binary interface between QRX (the host) and its decoder plug-ins.
 *
 * This one C header is compiled into the host and into every plug-in; a
 * plug-in imports nothing from the host and reaches it only through the
 * function pointers placed in the records below. Every record is a layout
 * shared by separately built libraries (x86-64, little-endian, 8-byte
 * pointers), so each size and offset is asserted at the end of the file.
 *
 * Rules that keep the interface the same on both sides:
 * - fixed-width integers only; no bool, long or enum inside a record;
 * - a yes/no result is a PluginBool (32 bits, 0 = no), whichever side
 *   produces it, so a plug-in returning a full register never reads as a
 *   byte of garbage in the host;
 * - reserved space is zero and neither side reads or writes it;
 * - drawing objects are destroyed through a plain C function stored in the
 *   object, never through a C++ virtual table crossing the boundary.
 */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t PluginBool;

/* Plug-in entry points carry this mark; everything else in a plug-in stays
 * hidden (the build links with a version script as well). */
#define ZQ_PLUGIN_EXPORT __attribute__((visibility("default")))

enum {
  kPluginCfgSize = 1952,
  kPluginInfoRecordSize = 176,
  kPluginInterfaceVersion = 512,
  kPluginTimeInfoSize = 96,
  kPluginLabelEntryCount = 256,
  kPluginQuickSetRequestTag = (int32_t)0x96940000u,
  kPluginDisplayNameBufferSize = 80,
  kPluginTextBufferSize = 128,
  kPluginReportColumnBufferSize = 1024,
  kPluginDataConvMaxGroup = 31,
  kPluginWorkDirBufferSize = 260
};

/* Range points at _PLUGINCFG +96, in sample units. */
enum {
  kRangeLastSample = 0,
  kRangeTrigger = 1,
  kRangeCursorA = 2 /* cursors A to E: 2 to 6 */
};

/* Bits of the flags word at _PLUGINCFG +156 that the host reads or writes. */
#define PLUGIN_FLAG_VALUE_IS_LIST (1u << 1)
#define PLUGIN_FLAG_NOT_EXPANDABLE (1u << 2)
#define PLUGIN_FLAG_LABEL_IN_ROW (1u << 10)
#define PLUGIN_FLAG_CHANNEL_MAPPING (1u << 11)
#define PLUGIN_FLAG_CONFIG_DIALOG (1u << 12)
#define PLUGIN_FLAG_ROW_DRAWING (1u << 15)

/* Bits of PluginInfoRecord.flags that the host reads. */
#define PLUGIN_INFO_COLOUR_HEADER (1u << 7)
#define PLUGIN_INFO_WRITE_OUTPUT (1u << 30)

/* Live mode marks the end of the capture as open. */
#define PLUGIN_OPEN_END INT64_C(0x4000000000000000)

/* "ZQEP" in memory order, marking the external-parameter block as valid. */
#define PLUGIN_EXT_PARAM_TAG 0x5045515Au

/* Host callbacks, called on the thread that runs the plug-in. */
/* Writes the channel state at sample (at most 16 bytes) and returns the
 * sample at which the state changes next, -1 when none. */
typedef int64_t (*HostLookupSampleFn)(int64_t sample, void* sampleOut);
/* 1 when the running decode has no captured data, else 0. */
typedef int32_t (*HostNoDataFn)(void* unused);
/* Appends report text; (NULL, 0) ends the output. Returns 0. */
typedef int32_t (*HostWriteOutputFn)(const void* data, int32_t length);
/* HostLookupSample on the growing live data; waits for it. */
typedef int64_t (*HostListPositionFn)(void* liveHandle, int64_t sample, void* sampleOut);
/* id -1 sets the column header line, other ids add a row at that sample. */
typedef PluginBool (*HostReportSinkFn)(void* liveHandle, int64_t id, const char* text, int32_t length);

typedef struct PluginChannelPair {
  int32_t first;
  int32_t second;
} PluginChannelPair;

typedef struct PluginSettingPair {
  int32_t first;
  int32_t second;
} PluginSettingPair;

/* One per decoder handler; the same pointer goes to every entry point.
 * "host:" fields are written by the host and read by the plug-in,
 * "plug-in:" the reverse, "both:" settings the plug-in's dialog may change
 * and the host keeps and saves. */
typedef struct ZqPluginCfg {
  uint32_t size;                     /* +0    host: 1952 */
  uint8_t reserved4[20];             /* +4 */
  HostLookupSampleFn lookupSample;   /* +24   host */
  HostNoDataFn noData;               /* +32   host */
  HostWriteOutputFn writeOutput;     /* +40   host: set when info flag bit 30 */
  HostListPositionFn listPosition;   /* +48   host: live decoding */
  HostReportSinkFn reportSink;       /* +56   host */
  uint8_t reserved64[16];            /* +64 */
  int32_t deviceChannelCount;        /* +80   host: 32 while the page maps channels */
  uint8_t reserved84[4];             /* +84 */
  int64_t recordCount;               /* +88   host: stored time stamps */
  int64_t rangePoints[7];            /* +96   both: last sample, T, cursors A-E */
  int32_t displayFormat;             /* +152  both: 0 hex, 1 dec, 2 oct, 3 bin, 4 ASCII */
  uint32_t flags;                    /* +156  both: PLUGIN_FLAG_* */
  int32_t channelsInUse;             /* +160  both */
  uint8_t reserved164[4];            /* +164 */
  int64_t pluginWord;                /* +168  plug-in */
  uint8_t reserved176[8];            /* +176 */
  int64_t firstSample;               /* +184  host */
  int64_t lastSample;                /* +192  host: live PLUGIN_OPEN_END */
  uint32_t colourIndex;              /* +200  host */
  uint32_t hostWord204;              /* +204  host: 4 */
  int64_t referenceTime;             /* +208  host: picoseconds */
  void* liveHandle;                  /* +216  host: non-null during live decoding */
  void* extParam;                    /* +224  valid only with the tag at +232 */
  uint32_t extParamTag;              /* +232 */
  uint8_t reserved236[12];           /* +236 */
  int32_t dialogResult;              /* +248  both: 1 accepted, 2 not */
  int32_t statusWord;                /* +252  plug-in; host writes 0 before a decode */
  int64_t sampleRate;                /* +256  host: Hz */
  char outputName[32];               /* +264  host: "TMP%08X_%s", "Unused" or empty */
  int32_t* resultValues;             /* +296  plug-in */
  uint64_t* resultPositions;         /* +304  plug-in: ascending sample positions */
  uint8_t reserved312[12];           /* +312 */
  uint32_t textColour;               /* +324  both: 0x00BBGGRR */
  uint32_t backColour;               /* +328  both */
  uint32_t coloursGiven;             /* +332  plug-in: 24 when it set both colours */
  uint8_t reserved336[64];           /* +336 */
  uint32_t hostWord400;              /* +400  host: 0 before every decode */
  uint16_t optionBits;               /* +404  both */
  uint8_t reserved406[2];            /* +406 */
  PluginChannelPair channelMap[128]; /* +408  both */
  uint8_t reserved1432[256];         /* +1432 */
  PluginSettingPair settings[16];    /* +1688 both: the plug-in's own */
  uint8_t reserved1816[32];          /* +1816 */
  int32_t progress;                  /* +1848 plug-in: 0 to 1000 */
  uint8_t reserved1852[4];           /* +1852 */
  int32_t* abortFlag;                /* +1856 host: non-zero asks to stop */
  uint8_t reserved1864[72];          /* +1864 */
  const int32_t* hostValues;         /* +1936 host: copy of the last results */
  const uint64_t* hostPositions;     /* +1944 host */
} _PLUGINCFG;

typedef struct PluginInfoRecord {
  uint32_t size;                   /* +0   176 */
  uint32_t version;                /* +4   512 */
  uint32_t flags;                  /* +8   PLUGIN_INFO_* */
  int32_t channelCount;            /* +12 */
  int32_t decoderId;               /* +16  -1 when none */
  char name[16];                   /* +20  at most 15 characters */
  uint8_t reserved36[4];           /* +36 */
  const int32_t* columnWidthHints; /* +40  may be null */
  uint8_t reserved48[128];         /* +48 */
} PluginInfoRecord;

typedef struct PluginTimeInfo {
  uint32_t size;           /* +0  96 */
  uint8_t reserved4[4];    /* +4 */
  int64_t sampleRate;      /* +8  Hz */
  int64_t psPerSample;     /* +16 */
  int64_t captureStartMs;  /* +24 since the epoch, 0 when unknown */
  int64_t firstTimeStamp;  /* +32 ps */
  int64_t lastTimeStamp;   /* +40 ps */
  int64_t captureStartUs;  /* +48 */
  int64_t captureEndUs;    /* +56 */
  int64_t referenceTime;   /* +64 ps */
  int64_t referenceTimeUs; /* +72 since the epoch */
  int64_t firstSample;     /* +80 */
  int64_t lastSample;      /* +88 */
} PluginTimeInfo;

/* Kinds of PluginLabelEntry. */
enum {
  kLabelEntryEnd = 0,
  kLabelEntrySingle = 1,
  kLabelEntryBusFirst = 2,
  kLabelEntryBusInner = 3,
  kLabelEntryBusLast = 9999
};

typedef struct PluginLabelEntry {
  int32_t channel;        /* +0 */
  uint8_t reserved4[8];   /* +4 */
  char name[32];          /* +12 UTF-8; first entry of each label only */
  uint8_t reserved44[44]; /* +44 */
  int32_t kind;           /* +88 kLabelEntry* */
  uint8_t reserved92[20]; /* +92 */
} PluginLabelEntry;

typedef struct PluginQuickSetInfo {
  int32_t channelCount; /* +0  in: kPluginQuickSetRequestTag */
  int32_t thresholdMv;  /* +4 */
  int64_t sampleRate;   /* +8  Hz */
  int32_t entryCount;   /* +16 in: 0; out: 1 to 7 */
  int32_t entryExtra;   /* +20 */
  char entries[64];     /* +24 8 bytes per entry */
} PluginQuickSetInfo;

/* The result-list interface of live decoding; every callback takes the
 * handle at +0 first. */
typedef struct PluginCallbackTable {
  void* handle;                                                                 /* +0 */
  void (*listCreate)(void* handle, int32_t listId, int32_t recordSize);         /* +8 */
  void (*listClear)(void* handle, int32_t listId);                              /* +16 */
  PluginBool (*listClearChecked)(void* handle, int32_t listId);                 /* +24 */
  int64_t (*listCount)(void* handle, int32_t listId);                           /* +32 */
  int64_t (*listCount2)(void* handle, int32_t listId);                          /* +40 */
  PluginBool (*listIsEmpty)(void* handle, int32_t listId);                      /* +48 */
  const void* (*listAppend)(void* handle, int32_t listId, const void* element); /* +56 */
  const void* (*listLast)(void* handle, int32_t listId);                        /* +64 */
  const void* (*listAt)(void* handle, int32_t listId, int64_t index);           /* +72 */
  int64_t (*nothing)(void* handle);                                             /* +80 */
} PluginCallbackTable;

/* Drawing (the "DrawItQ" entry point). Every object starts with this
 * header; the host destroys an object it still holds by calling destroy. */
typedef struct PluginDrawObject {
  void (*destroy)(struct PluginDrawObject* self); /* +0 */
  int32_t kind;                                   /* +8 */
  uint8_t reserved12[4];                          /* +12 */
  struct PluginDrawObject* pen;                   /* +16 pen record or null */
} PluginDrawObject;

/* A point of a drawn polyline, in window pixels. */
typedef struct PluginPointXY {
  int32_t x;
  int32_t y;
} PluginPointXY;

typedef struct PluginDrawList {
  void* currentPen;           /* +0   host writes null */
  int32_t objectCount;        /* +8 */
  uint8_t reserved12[4];      /* +12 */
  PluginDrawObject** objects; /* +16  131072 pointers */
  uint32_t textColour;        /* +24 */
  int32_t lastLine[4];        /* +28 */
  uint8_t charWidths[256];    /* +44 */
  int32_t lineHeight;         /* +300 */
} PluginDrawList;

enum { kPluginDrawListCapacity = 131072 };

/* Kinds of drawing objects. */
enum {
  kPluginDrawPen = 10,
  kPluginDrawSelectPen = 11, /* the header alone, its pen at +16 */
  kPluginDrawMoveTo = 13,
  kPluginDrawLineTo = 14,
  kPluginDrawPolyline = 15,
  kPluginDrawTextOut = 16,
  kPluginDrawLine = 17,
  kPluginDrawSetTextColour = 18,
  kPluginDrawPolyPolyline = 19
};

/* style: 0 solid, 1 dash, 2 dot, 3 and 4 dash-dot, 5 and others none. */
typedef struct PluginDrawPen {
  PluginDrawObject header; /* kind 10 */
  int32_t style;           /* +24 */
  int32_t width;           /* +28 pixels */
  uint32_t colour;         /* +32 0x00BBGGRR */
  uint8_t reserved36[4];
} PluginDrawPen;

typedef struct PluginDrawPoint {
  PluginDrawObject header; /* kind 13 or 14 */
  int32_t x;               /* +24 */
  int32_t y;               /* +28 */
} PluginDrawPoint;

typedef struct PluginDrawPolyline {
  PluginDrawObject header; /* kind 15 */
  PluginPointXY* points;   /* +24 */
  int32_t count;           /* +32 */
  uint8_t reserved36[4];
} PluginDrawPolyline;

typedef struct PluginDrawText {
  PluginDrawObject header; /* kind 16 */
  char text[1024];         /* +24 not terminated */
  int32_t x;               /* +1048 */
  int32_t y;               /* +1052 */
  int32_t length;          /* +1056 at most 1023 */
  uint8_t reserved1060[4];
} PluginDrawText;

typedef struct PluginDrawLine {
  PluginDrawObject header; /* kind 17 */
  int32_t x1, y1, x2, y2;  /* +24 */
} PluginDrawLine;

typedef struct PluginDrawTextColour {
  PluginDrawObject header; /* kind 18 */
  uint32_t colour;         /* +24 */
  uint8_t reserved28[4];
} PluginDrawTextColour;

typedef struct PluginDrawPolyPolyline {
  PluginDrawObject header; /* kind 19 */
  PluginPointXY* points;   /* +24 all lines' points, one line after another */
  int32_t* counts;         /* +32 points per line */
  int32_t lineCount;       /* +40 */
  uint8_t reserved44[4];
} PluginDrawPolyPolyline;

/* Entry points, resolved by these names. */
typedef PluginBool (*GetPluginInfoFn)(PluginInfoRecord* info);
typedef void (*ConfigDialogFn)(_PLUGINCFG* cfg);
typedef int32_t (*AnalysisFn)(_PLUGINCFG* cfg);
/* value: one int32 zero-extended, or with PLUGIN_FLAG_VALUE_IS_LIST the
 * address of {count, values...}. */
typedef PluginBool (*DataConvFn)(_PLUGINCFG* cfg, uint64_t value, char* text, int32_t size);
typedef PluginBool (*ChannelNameFn)(_PLUGINCFG* cfg, int32_t index, char* text, int32_t size);
typedef int32_t (*DrawItQFn)(_PLUGINCFG* cfg, PluginDrawList* list, const int32_t rect[4],
                             int64_t firstSample, int64_t lastSample, int32_t itemCount);
typedef int32_t (*DeleteNotifyFn)(_PLUGINCFG* cfg);
typedef int32_t (*SearchPatternFn)(void);
typedef int32_t (*DefaultSettingsFn)(_PLUGINCFG* cfg);
typedef PluginBool (*GetReportColumnStrFn)(_PLUGINCFG* cfg, char* text, int32_t size);
typedef void (*SetMsgInfoFn)(uint32_t id, void* data);
typedef int32_t (*InitProcFn)(_PLUGINCFG* cfg, PluginCallbackTable* table);
typedef PluginBool (*DecodeProcFn)(_PLUGINCFG* cfg, PluginCallbackTable* table);
typedef PluginBool (*ReportProcFn)(_PLUGINCFG* cfg, PluginCallbackTable* table);
typedef PluginBool (*GetDisplayNameFn)(char* text);
typedef int32_t (*GetQuickSetInfoFn)(PluginQuickSetInfo* info);

/* Message ids of SetMsgInfo that this host sends, in its order. */
enum {
  kMsgDeviceFamily = 11,
  kMsgWorkDirectory = 0,
  kMsgLabelTable = 8,
  kMsgTimeInfo = 12,
  kMsgValueList = 2
};

/* The 14 names the host resolves when it binds a plug-in, in this order. */
#define ZQ_PLUGIN_ENTRY_POINTS(X) \
  X(GetPluginInfo)                \
  X(ConfigDialog)                 \
  X(Analysis)                     \
  X(DataConv)                     \
  X(ChannelName)                  \
  X(DrawItQ)                      \
  X(DeleteNotify)                 \
  X(SearchPattern)                \
  X(DefaultSettings)              \
  X(GetReportColumnStr)           \
  X(SetMsgInfo)                   \
  X(InitProc)                     \
  X(DecodeProc)                   \
  X(ReportProc)

#ifdef __cplusplus
#define ZQ_STATIC_ASSERT static_assert
#else
#define ZQ_STATIC_ASSERT _Static_assert
#endif

#define ZQ_ASSERT_AT(type, field, offset) \
  ZQ_STATIC_ASSERT(offsetof(type, field) == (offset), #type "." #field " at " #offset)

ZQ_STATIC_ASSERT(sizeof(void*) == 8 && sizeof(int64_t) == 8, "x86-64 only");
ZQ_STATIC_ASSERT(sizeof(_PLUGINCFG) == 1952, "_PLUGINCFG is 1952 bytes");
ZQ_ASSERT_AT(_PLUGINCFG, size, 0);
ZQ_ASSERT_AT(_PLUGINCFG, reserved4, 4);
ZQ_ASSERT_AT(_PLUGINCFG, lookupSample, 24);
ZQ_ASSERT_AT(_PLUGINCFG, noData, 32);
ZQ_ASSERT_AT(_PLUGINCFG, writeOutput, 40);
ZQ_ASSERT_AT(_PLUGINCFG, listPosition, 48);
ZQ_ASSERT_AT(_PLUGINCFG, reportSink, 56);
ZQ_ASSERT_AT(_PLUGINCFG, reserved64, 64);
ZQ_ASSERT_AT(_PLUGINCFG, deviceChannelCount, 80);
ZQ_ASSERT_AT(_PLUGINCFG, reserved84, 84);
ZQ_ASSERT_AT(_PLUGINCFG, recordCount, 88);
ZQ_ASSERT_AT(_PLUGINCFG, rangePoints, 96);
ZQ_ASSERT_AT(_PLUGINCFG, displayFormat, 152);
ZQ_ASSERT_AT(_PLUGINCFG, flags, 156);
ZQ_ASSERT_AT(_PLUGINCFG, channelsInUse, 160);
ZQ_ASSERT_AT(_PLUGINCFG, reserved164, 164);
ZQ_ASSERT_AT(_PLUGINCFG, pluginWord, 168);
ZQ_ASSERT_AT(_PLUGINCFG, reserved176, 176);
ZQ_ASSERT_AT(_PLUGINCFG, firstSample, 184);
ZQ_ASSERT_AT(_PLUGINCFG, lastSample, 192);
ZQ_ASSERT_AT(_PLUGINCFG, colourIndex, 200);
ZQ_ASSERT_AT(_PLUGINCFG, hostWord204, 204);
ZQ_ASSERT_AT(_PLUGINCFG, referenceTime, 208);
ZQ_ASSERT_AT(_PLUGINCFG, liveHandle, 216);
ZQ_ASSERT_AT(_PLUGINCFG, extParam, 224);
ZQ_ASSERT_AT(_PLUGINCFG, extParamTag, 232);
ZQ_ASSERT_AT(_PLUGINCFG, reserved236, 236);
ZQ_ASSERT_AT(_PLUGINCFG, dialogResult, 248);
ZQ_ASSERT_AT(_PLUGINCFG, statusWord, 252);
ZQ_ASSERT_AT(_PLUGINCFG, sampleRate, 256);
ZQ_ASSERT_AT(_PLUGINCFG, outputName, 264);
ZQ_ASSERT_AT(_PLUGINCFG, resultValues, 296);
ZQ_ASSERT_AT(_PLUGINCFG, resultPositions, 304);
ZQ_ASSERT_AT(_PLUGINCFG, reserved312, 312);
ZQ_ASSERT_AT(_PLUGINCFG, textColour, 324);
ZQ_ASSERT_AT(_PLUGINCFG, backColour, 328);
ZQ_ASSERT_AT(_PLUGINCFG, coloursGiven, 332);
ZQ_ASSERT_AT(_PLUGINCFG, reserved336, 336);
ZQ_ASSERT_AT(_PLUGINCFG, hostWord400, 400);
ZQ_ASSERT_AT(_PLUGINCFG, optionBits, 404);
ZQ_ASSERT_AT(_PLUGINCFG, reserved406, 406);
ZQ_ASSERT_AT(_PLUGINCFG, channelMap, 408);
ZQ_ASSERT_AT(_PLUGINCFG, reserved1432, 1432);
ZQ_ASSERT_AT(_PLUGINCFG, settings, 1688);
ZQ_ASSERT_AT(_PLUGINCFG, reserved1816, 1816);
ZQ_ASSERT_AT(_PLUGINCFG, progress, 1848);
ZQ_ASSERT_AT(_PLUGINCFG, reserved1852, 1852);
ZQ_ASSERT_AT(_PLUGINCFG, abortFlag, 1856);
ZQ_ASSERT_AT(_PLUGINCFG, reserved1864, 1864);
ZQ_ASSERT_AT(_PLUGINCFG, hostValues, 1936);
ZQ_ASSERT_AT(_PLUGINCFG, hostPositions, 1944);
ZQ_STATIC_ASSERT(sizeof(PluginChannelPair) == 8 && sizeof(PluginSettingPair) == 8, "pairs");

ZQ_STATIC_ASSERT(sizeof(PluginInfoRecord) == 176, "PluginInfoRecord is 176 bytes");
ZQ_ASSERT_AT(PluginInfoRecord, size, 0);
ZQ_ASSERT_AT(PluginInfoRecord, version, 4);
ZQ_ASSERT_AT(PluginInfoRecord, flags, 8);
ZQ_ASSERT_AT(PluginInfoRecord, channelCount, 12);
ZQ_ASSERT_AT(PluginInfoRecord, decoderId, 16);
ZQ_ASSERT_AT(PluginInfoRecord, name, 20);
ZQ_ASSERT_AT(PluginInfoRecord, reserved36, 36);
ZQ_ASSERT_AT(PluginInfoRecord, columnWidthHints, 40);
ZQ_ASSERT_AT(PluginInfoRecord, reserved48, 48);

ZQ_STATIC_ASSERT(sizeof(PluginTimeInfo) == 96, "PluginTimeInfo is 96 bytes");
ZQ_ASSERT_AT(PluginTimeInfo, size, 0);
ZQ_ASSERT_AT(PluginTimeInfo, sampleRate, 8);
ZQ_ASSERT_AT(PluginTimeInfo, psPerSample, 16);
ZQ_ASSERT_AT(PluginTimeInfo, captureStartMs, 24);
ZQ_ASSERT_AT(PluginTimeInfo, firstTimeStamp, 32);
ZQ_ASSERT_AT(PluginTimeInfo, lastTimeStamp, 40);
ZQ_ASSERT_AT(PluginTimeInfo, captureStartUs, 48);
ZQ_ASSERT_AT(PluginTimeInfo, captureEndUs, 56);
ZQ_ASSERT_AT(PluginTimeInfo, referenceTime, 64);
ZQ_ASSERT_AT(PluginTimeInfo, referenceTimeUs, 72);
ZQ_ASSERT_AT(PluginTimeInfo, firstSample, 80);
ZQ_ASSERT_AT(PluginTimeInfo, lastSample, 88);

ZQ_STATIC_ASSERT(sizeof(PluginLabelEntry) == 112, "PluginLabelEntry is 112 bytes");
ZQ_ASSERT_AT(PluginLabelEntry, channel, 0);
ZQ_ASSERT_AT(PluginLabelEntry, name, 12);
ZQ_ASSERT_AT(PluginLabelEntry, reserved44, 44);
ZQ_ASSERT_AT(PluginLabelEntry, kind, 88);
ZQ_ASSERT_AT(PluginLabelEntry, reserved92, 92);
ZQ_STATIC_ASSERT(sizeof(PluginLabelEntry) * 256 == 0x7000, "label table is 0x7000 bytes");

ZQ_STATIC_ASSERT(sizeof(PluginQuickSetInfo) == 88, "PluginQuickSetInfo is 88 bytes");
ZQ_ASSERT_AT(PluginQuickSetInfo, channelCount, 0);
ZQ_ASSERT_AT(PluginQuickSetInfo, thresholdMv, 4);
ZQ_ASSERT_AT(PluginQuickSetInfo, sampleRate, 8);
ZQ_ASSERT_AT(PluginQuickSetInfo, entryCount, 16);
ZQ_ASSERT_AT(PluginQuickSetInfo, entryExtra, 20);
ZQ_ASSERT_AT(PluginQuickSetInfo, entries, 24);

ZQ_STATIC_ASSERT(sizeof(PluginCallbackTable) == 88, "PluginCallbackTable is 88 bytes");
ZQ_ASSERT_AT(PluginCallbackTable, handle, 0);
ZQ_ASSERT_AT(PluginCallbackTable, listCreate, 8);
ZQ_ASSERT_AT(PluginCallbackTable, listClear, 16);
ZQ_ASSERT_AT(PluginCallbackTable, listClearChecked, 24);
ZQ_ASSERT_AT(PluginCallbackTable, listCount, 32);
ZQ_ASSERT_AT(PluginCallbackTable, listCount2, 40);
ZQ_ASSERT_AT(PluginCallbackTable, listIsEmpty, 48);
ZQ_ASSERT_AT(PluginCallbackTable, listAppend, 56);
ZQ_ASSERT_AT(PluginCallbackTable, listLast, 64);
ZQ_ASSERT_AT(PluginCallbackTable, listAt, 72);
ZQ_ASSERT_AT(PluginCallbackTable, nothing, 80);

ZQ_STATIC_ASSERT(sizeof(PluginDrawObject) == 24, "drawing object header is 24 bytes");
ZQ_ASSERT_AT(PluginDrawObject, destroy, 0);
ZQ_ASSERT_AT(PluginDrawObject, kind, 8);
ZQ_ASSERT_AT(PluginDrawObject, pen, 16);
ZQ_STATIC_ASSERT(sizeof(PluginPointXY) == 8, "points are two ints");
ZQ_STATIC_ASSERT(sizeof(PluginDrawPen) == 40, "pen record is 40 bytes");
ZQ_ASSERT_AT(PluginDrawPen, style, 24);
ZQ_ASSERT_AT(PluginDrawPen, width, 28);
ZQ_ASSERT_AT(PluginDrawPen, colour, 32);
ZQ_STATIC_ASSERT(sizeof(PluginDrawPoint) == 32, "path point is 32 bytes");
ZQ_ASSERT_AT(PluginDrawPoint, x, 24);
ZQ_ASSERT_AT(PluginDrawPoint, y, 28);
ZQ_STATIC_ASSERT(sizeof(PluginDrawPolyline) == 40, "polyline is 40 bytes");
ZQ_ASSERT_AT(PluginDrawPolyline, points, 24);
ZQ_ASSERT_AT(PluginDrawPolyline, count, 32);
ZQ_STATIC_ASSERT(sizeof(PluginDrawText) == 1064, "text is 1064 bytes");
ZQ_ASSERT_AT(PluginDrawText, text, 24);
ZQ_ASSERT_AT(PluginDrawText, x, 1048);
ZQ_ASSERT_AT(PluginDrawText, y, 1052);
ZQ_ASSERT_AT(PluginDrawText, length, 1056);
ZQ_STATIC_ASSERT(sizeof(PluginDrawLine) == 40, "line is 40 bytes");
ZQ_ASSERT_AT(PluginDrawLine, x1, 24);
ZQ_ASSERT_AT(PluginDrawLine, y2, 36);
ZQ_STATIC_ASSERT(sizeof(PluginDrawTextColour) == 32, "text colour is 32 bytes");
ZQ_ASSERT_AT(PluginDrawTextColour, colour, 24);
ZQ_STATIC_ASSERT(sizeof(PluginDrawPolyPolyline) == 48, "polypolyline is 48 bytes");
ZQ_ASSERT_AT(PluginDrawPolyPolyline, points, 24);
ZQ_ASSERT_AT(PluginDrawPolyPolyline, counts, 32);
ZQ_ASSERT_AT(PluginDrawPolyPolyline, lineCount, 40);
ZQ_STATIC_ASSERT(sizeof(PluginDrawList) == 304, "PluginDrawList is 304 bytes");
ZQ_ASSERT_AT(PluginDrawList, currentPen, 0);
ZQ_ASSERT_AT(PluginDrawList, objectCount, 8);
ZQ_ASSERT_AT(PluginDrawList, objects, 16);
ZQ_ASSERT_AT(PluginDrawList, textColour, 24);
ZQ_ASSERT_AT(PluginDrawList, lastLine, 28);
ZQ_ASSERT_AT(PluginDrawList, charWidths, 44);
ZQ_ASSERT_AT(PluginDrawList, lineHeight, 300);

#ifdef __cplusplus
}
#endif
