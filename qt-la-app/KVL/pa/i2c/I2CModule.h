#pragma once

#include "pa/framework/PAProtocolDescriptor.h"

#include <QString>

class PAProtocolContext;
class QWidget;

// The I2C protocol module (id 600) as the page reaches it: the entries of
// its record in PAProtocolTable.
int I2C_Create(PAProtocolContext* context, int protocolId);
int I2C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int phase);
int I2C_BuildTrigger(PAProtocolContext* context, void** io);
QWidget* I2C_CreateSetDlg(PAProtocolContext* context);
QWidget* I2C_CreateFilterWidget(PAProtocolContext* context, int view);
bool I2C_SetParam(PAProtocolContext* context, const void* record);
QList<PTC_STAT*>* I2C_GetStatItems(PAProtocolContext* context, int view);
QString* I2C_GetCodeText(QString* out, PAProtocolContext* context, int code);
// Follows the address mode and layout revision of the settings.
void I2C_UpdateColumnTable(PAProtocolContext* context, int addressMode, int layoutRevision);

PAProtocolDescriptor I2CProtocolDescriptor();
