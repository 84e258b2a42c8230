#pragma once

#include <QString>

#include <array>

// The I3C vocabulary every I3C text of the program is printed from: the
// CCC names by code, the code texts (packet states, bus-mode kinds and
// bus symbols by number), the CCC descriptions of the Information column,
// the data lengths CCCs carry and the addresses a START may not address.
// Built once at start-up and only read afterwards.

// Bus symbols: one byte per decoded bus event, also code-text indexes.
enum I3CSymbol : quint8 {
  kI3CSymStart = 48,
  kI3CSymRepeatedStart = 49,
  kI3CSymAddress = 50,
  kI3CSymWrite = 51,
  kI3CSymRead = 52,
  kI3CSymCcc = 53,
  kI3CSymPreamble = 54,
  kI3CSymData = 55,
  kI3CSymAck = 56,
  kI3CSymNack = 57,
  kI3CSymTbit = 58,
  kI3CSymParity = 59,
  kI3CSymStop = 60,
  kI3CSymHdrRestart = 61,
  kI3CSymHdrCmd = 62,
  kI3CSymHdrData = 63,
  kI3CSymHdrCrc = 64,
  kI3CSymHdrExit = 65,
};

// Packet states of a bus packet.
enum I3CBusState : qint32 {
  kI3CIdle = 0,
  kI3CWaitAddr = 1,
  kI3CI2CStatic = 2,
  kI3CWaitCcc = 3,
  kI3CWaitDefiningByte = 4,
  kI3CBroadcast = 5,
  kI3CDirect = 6,
  kI3CPrivate = 7,
  kI3CEntdaa = 8,
  kI3CHdr = 9,
  kI3CHdrDdr = 10,
  kI3CHdrTsp = 11,
  kI3CHdrTsl = 12,
  kI3CHdrBt = 13,
  kI3CHdrMl = 14,
  kI3CHotJoin = 15,
  kI3CHdrRestartState = 16,
  kI3CHdrExitState = 17,
  kI3CIbi = 18,
};

// Bus-mode kinds of a packet slot.
enum I3CBusKind : qint32 {
  kI3CKindSdr = 32,
  kI3CKindDdr = 33,
  kI3CKindTsl = 34,
  kI3CKindTsp = 35,
  kI3CKindBt = 36,
  kI3CKindMl = 37,
};

// Error codes of a row (0: none).
enum I3CErrorCode : qint32 {
  kI3CErrPec = 1,
  kI3CErrDdrCrc = 2,
  kI3CErrDdrPreamble = 3,
  kI3CErrDdrParity = 4,
  kI3CErrTE0 = 5,
  kI3CErrTE1 = 6,
  kI3CErrTE2 = 7,
  kI3CErrTE3 = 8,
  kI3CErrTE4 = 9,
  kI3CErrTE5 = 10,
  kI3CErrDdrNack = 11,
  kI3CErrPosition = 12,
  kI3CErrClockStretching = 13,
  kI3CErrTimeout = 14,
};

constexpr int kI3CCodeTextCount = 66;

const std::array<QString, 256>& I3CCccNameTable();
const std::array<QString, kI3CCodeTextCount>& I3CCodeTextTable();
// Builds both tables; later calls change nothing.
void InitI3CNameTables();

// The Information text of a CCC ("Reserved CCC" for codes without one).
QString I3CCccDescription(int ccc);
// Data bytes a CCC carries; -1 where the length is not checked.
int ExpectedCccDataLength(int ccc);
// Address bytes (address << 1 | R/W) that raise TE0 right after a START.
bool IsI3CReservedAddressByte(int byte);
// The Error column's text of an error code, without its trailing blank;
// empty for codes outside 1..14.
QString I3CErrorText(int code);
// A code cell as the report prints it: with bit 17 set the CCC name and
// its code ("ENTDAA(07)"), else the code text of the low byte.
QString I3C_CodeText(int value);
