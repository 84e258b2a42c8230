#pragma once

#include <QString>

#include "dso/link/DsoFlow.h"

// The flow file: UTF-8 JSON, version 1, with the brand, the two overrides
// and the three phases of step objects.

QString PhaseKey(int index);  // "init", "waitCapture", "readData", else "unknown"
int ParseSampleFormat(const QString& text);
QString SampleFormatName(int format);
// A command that arms one single acquisition (checked after trimming, so a
// line end does not hide it).
bool IsArmCommand(const QString& command);

// Parses a flow file into flow; false with errorText. A refused version
// leaves flow unchanged.
bool ReadFlowFile(DsoFlow& flow, const QString& path, QString& errorText);
bool WriteFlowFile(const DsoFlow& flow, const QString& path, QString& errorText);
