#pragma once

#include "pa/framework/PAProtocolDescriptor.h"

#include <QString>

class PAProtocolContext;
class QWidget;

// The SMBus protocol module (id 750) as the page reaches it: the entries of
// its record in PAProtocolTable.
int SMBus_Create(PAProtocolContext* context, int protocolId);
int SMBus_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode);
int SMBus_BuildTrigger(PAProtocolContext* context, void** io);
QWidget* SMBus_CreateSetDlg(PAProtocolContext* context);
QWidget* SMBus_CreateFilterWidget(PAProtocolContext* context, int view);
bool SMBus_SetParam(PAProtocolContext* context, const void* record);
QList<PTC_STAT*>* SMBus_GetStatItems(PAProtocolContext* context, int view);
QString* SMBus_GetCodeText(QString* out, PAProtocolContext* context, int code);
// The column list of an addressing mode (1: 8-bit, else 7-bit).
void SelectSMBusColumns(PAProtocolContext* context, int addressMode);

PAProtocolDescriptor SMBusProtocolDescriptor();
