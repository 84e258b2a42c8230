#pragma once

#include <QString>

#include "dso/link/DsoFlow.h"

// Stored flows: one file "DsoFlow_<brand name>.json" per brand in the folder
// "DsoFlow" of the working directory (never the process's current folder).

QString FlowFolder();
QString FlowFilePath(int brand);
// A bare file name proposed for an exported copy.
QString FlowExportFileName(int brand);
bool StoredFlowExists(int brand);
// Reads the brand's stored flow into flow (only on success); a valid file
// without steps is refused.
bool LoadStoredFlow(int brand, DsoFlow& flow, QString& errorText);
// Sets the brand's channel override (0..8) in its stored flow, starting
// from the built-in flow when there is none.
bool StoreFlowChannelCount(int brand, int count, QString& errorText);
bool StoreFlowSampleFormat(int brand, int format, QString& errorText);
int StoredFlowChannelCount(int brand);
int StoredFlowSampleFormat(int brand);
