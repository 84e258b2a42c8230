#pragma once

#include "pa/framework/PAProtocolDescriptor.h"

#include <QString>

class PAProtocolContext;
class QWidget;

// The I3C protocol module (id 820) as the page reaches it: the entries of
// its record in PAProtocolTable.
int I3C_Create(PAProtocolContext* context, int protocolId);
int I3C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode);
int I3C_BuildTrigger(PAProtocolContext* context, void** io);
QWidget* I3C_CreateSetDlg(PAProtocolContext* context);
QWidget* I3C_CreateFilterWidget(PAProtocolContext* context, int view);
bool I3C_SetParam(PAProtocolContext* context, const void* record);
QString* I3C_GetCodeText(QString* out, PAProtocolContext* context, int code);
// The detail text of the cell index[0] (row), index[1] (column).
bool I3C_GetRowDetail(PAProtocolContext* context, zQListBase<PAReportRecord>* list, int value,
                      QByteArray* raw, int* index, QString* text);
// Layout A while the settings' column layout is 2 or more, else layout B.
void I3C_UpdateColumnTable(PAProtocolContext* context);

PAProtocolDescriptor I3CProtocolDescriptor();
