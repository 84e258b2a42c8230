#pragma once

#include <QString>

class cPAI3C_FWData;

// The labelled fields of a CCC's data bytes in a row's detail text. Every
// decoder gets one byte: the row's packet state (5 Broadcast, 6 Direct),
// the segment (repeated STARTs since the CCC: 0 in the segment carrying
// the CCC code), the byte's index among the data bytes of its segment, the
// byte, an auxiliary value the detail builder supplies (the last address
// byte for SETDASA, the defining byte of GETSTATUS, GETMXDS and GETCAPS,
// -1 when there is none) and the text to append to. A decoder whose
// command does not carry the byte at that place appends nothing.
using I3CCccDecoder = void (*)(const cPAI3C_FWData* engine, int state, int segment, int dataIndex, int value,
                               int aux, QString* out);

// Broadcast and SET commands.
void I3CDecodeEnec(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                   QString* out);
void I3CDecodeDisec(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                    QString* out);
void I3CDecodeMwl(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                  QString* out);
void I3CDecodeMrl(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                  QString* out);
void I3CDecodeDeftgts(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeEnttm(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                    QString* out);
void I3CDecodeSetbuscon(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                        QString* out);
void I3CDecodeEndxfer(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeSetxtime(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                       QString* out);
void I3CDecodeXtimeData(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                        QString* out);
void I3CDecodeRstact(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                     QString* out);
void I3CDecodeDefgrpa(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeSetdasa(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeSetnewda(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                       QString* out);
void I3CDecodeSetgrpa(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeSetbrgtgt(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                        QString* out);
void I3CDecodeSetroute(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                       QString* out);
void I3CDecodeD2dxfer(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);

// GET commands.
void I3CDecodeGetpid(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                     QString* out);
void I3CDecodeGetbcr(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                     QString* out);
void I3CDecodeGetdcr(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                     QString* out);
void I3CDecodeGetstatus(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                        QString* out);
void I3CDecodeGetacccr(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                       QString* out);
void I3CDecodeGetmxds(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);
void I3CDecodeGetcaps(const cPAI3C_FWData*, int state, int segment, int dataIndex, int value, int aux,
                      QString* out);

// Device identity: the blocks of a target's ENTDAA answer and of GETBCR
// and GETDCR answers.
void I3CDecodeBcr(int value, QString* out);
void I3CDecodeDcr(int value, QString* out);
void I3CDecodeProvisionedId(const unsigned char bytes[6], QString* out);
void I3CDecodeDaaAddress(int value, QString* out);
// The device type a DCR names; empty for values without a name.
QString I3CDcrTypeName(int dcr);

// The decoder of a CCC code (the detail builder's dispatch); null for
// codes without one.
I3CCccDecoder I3CCccDecoderFor(int ccc);
