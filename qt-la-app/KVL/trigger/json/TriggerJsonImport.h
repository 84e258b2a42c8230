#pragma once
// The trigger JSON import: a remote-control client describes the I3C
// protocol trigger as a JSON document ("importSchema" "Trigger",
// "protocol" "MIPI I3C", channels, simple, error and timing-violation
// triggers and a state machine of up to 8 states), and the import turns it
// into the record bytes the I3C trigger page would have stored.
#include <QString>
#include <cstdint>

struct LaTrigRecord;

// Record bytes 240 to 506: the clause section and the I3C section's start.
constexpr int kTriggerImportImageSize = 267;

// Quick check before a document is accepted; error may be null.
bool ValidateTriggerImport(const char* text, QString* error, int length);
// The import; length 0 means a NUL-terminated text. On success image267
// holds the record bytes 240..506 and record (when given) bytes 48..111;
// on failure neither changes and error (when given) says why.
bool ImportTrigger(const char* text, uint64_t sampleRate, const char* expectedProtocol, uint8_t* image267,
                   QString* error, int length, LaTrigRecord* record);
// The root's "protocol" string of a document (lenient parse), empty when
// there is none.
QString ReadTriggerImportProtocol(const char* text, int length);

// Value parsers of the import.
bool ParseHexBytePattern(const char* text, uint8_t* values, uint8_t* masks, int count);
bool ParseAckBit(const char* text, uint8_t* value, uint8_t* care);
bool ParseReadWriteBit(const char* text, uint8_t* value, uint8_t* care);
void SetBitPair(int bit, int value, int care, uint8_t* values, uint8_t* cares);
bool IsTriggerSchemaName(const char* name);
