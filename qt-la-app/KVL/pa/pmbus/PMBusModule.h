#pragma once

#include "core/lists/zQListBase.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolDescriptor.h"

#include <QByteArray>
#include <QString>

class PAProtocolContext;
class QWidget;

// The PMBus protocol module (id 710) as the page reaches it: the entries of
// its record in PAProtocolTable.
int PMBus_Create(PAProtocolContext* context, int protocolId);
int PMBus_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode);
int PMBus_BuildTrigger(PAProtocolContext* context, void** io);
QWidget* PMBus_CreateSetDlg(PAProtocolContext* context);
QWidget* PMBus_CreateFilterWidget(PAProtocolContext* context, int view);
bool PMBus_SetParam(PAProtocolContext* context, const void* record);
QString* PMBus_GetCodeText(QString* out, PAProtocolContext* context, int code);
// The detail text of a row's data cell into text.
bool PMBus_GetRowDetail(PAProtocolContext* context, zQListBase<PAReportRecord>* list, int row,
                        QByteArray* raw, int* value, QString* text);
// The column list of an addressing mode (1: 8-bit, else 7-bit).
void SelectPMBusColumns(PAProtocolContext* context, int addressMode);

PAProtocolDescriptor PMBusProtocolDescriptor();
