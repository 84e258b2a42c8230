#pragma once

#include "pa/framework/PAProtocolDescriptor.h"

#include <QString>

class PAProtocolContext;
class QWidget;

// The HID over I2C protocol module (id 660) as the page reaches it: the
// entries of its record in PAProtocolTable.
int HIDOverI2C_Create(PAProtocolContext* context, int protocolId);
int HIDOverI2C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int phase);
int HIDOverI2C_BuildTrigger(PAProtocolContext* context, void** io);
QWidget* HIDOverI2C_CreateSetDlg(PAProtocolContext* context);
QWidget* HIDOverI2C_CreateFilterWidget(PAProtocolContext* context, int view);
bool HIDOverI2C_SetParam(PAProtocolContext* context, const void* record);
QString* HIDOverI2C_GetCodeText(QString* out, PAProtocolContext* context, int code);
void HIDOverI2C_UpdateColumnTable(PAProtocolContext* context, int addressMode);

PAProtocolDescriptor HIDOverI2CProtocolDescriptor();
