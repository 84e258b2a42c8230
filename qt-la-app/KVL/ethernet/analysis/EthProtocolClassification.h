#pragma once

#include <QString>
#include <QStringList>

class EthFrameInfo;

// Names of the protocols of one decoded frame. Pure, any thread.

// The stack from the link layer up, outermost first; starts with "Ethernet".
QStringList EthProtocolStack(const EthFrameInfo& frame);
// The application protocol above UDP or TCP; empty when none is known.
QString EthTopProtocolName(const EthFrameInfo& frame);
