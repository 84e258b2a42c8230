#pragma once

#include <QString>

// Protocol-level lookups that the page, the capture and the modules share.

// Whether the protocol is in the table and offered to a device with these
// feature bits.
bool IsProtocolAvailable(int protocolId, int featureMask);
// Whether the built-in protocol table holds the protocol, whatever the
// device offers.
bool IsProtocolAvailable(int protocolId);
// Probe channels the protocol uses; 0 for one not listed.
int ProtocolChannelCount(int protocolId);
// The id that page files of older versions carry, mapped to today's.
int MapLegacyProtocolId(int id);
// The protocol-analyzer work folder (the working directory), with a
// trailing separator; created when missing.
QString GetPAWorkFolder();
// More than 100 MiB free where the work files go.
bool WorkFolderHasSpace();
