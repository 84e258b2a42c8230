#pragma once
// Capture and memory settings that the capture configuration dialog edits:
// what the capture controller supplies (current values and the limits of
// the device) and what the dialog hands back on OK.
#include <QList>
#include <QString>
#include <cstdint>

struct LaMemorySetting {
  // Storage mode codes, shared with the capture controller.
  enum StoreMode { StreamPcRam = 0, DeviceRam = 1, LogPcStorage = 2, LiveMode = 3, LogDeviceSsd = 4 };
  static constexpr uint32_t kTransitionalFlag = 2;

  int32_t storageMode = DeviceRam;
  int64_t memorySizeMB = 0;
  uint32_t flags = 0;
  int32_t triggerPosition = 0;
  int32_t channelCount = 0;
  uint32_t stopTimeMs = 0;
  int32_t protocolMapping = 0;
  bool stopWithTime = false;
  bool useSlotB = false;
  bool hideRecordableTime = false;
  QString loggerDirectory;
  int64_t sampleRate = 0;
  uint64_t deviceMemoryMB = 0;
  uint64_t pcMemoryBudgetMB = 0;
  int32_t podCount = 0;
  uint32_t protocolMappingOptions = 0;
  bool slotChoiceAvailable = false;
  bool protocolMappingAvailable = false;
  bool pcRamStreamingAvailable = false;
  bool pcStorageLoggingAvailable = false;
  bool useLaSlot = true;
  bool severalDevices = false;
  int32_t deviceCount = 1;
  QList<int32_t> channelChoices;
  int32_t rememberedChoice = -1;
  QList<int32_t> transitionalChoices;
  int32_t rememberedTransitionalChoice = -1;
};
