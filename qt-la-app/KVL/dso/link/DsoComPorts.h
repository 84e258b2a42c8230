#pragma once

#include <QString>

// COM port numbers map to serial devices only through a per-user table,
// "ComPorts.txt" in ~/.config/Telvo/QRX/ (or the file that QRX_COM_PORTS
// names), one "COM<n> = <device path>" per line. A port not in the table
// does not exist: nothing is ever opened by guessing device names.
namespace DsoComPorts {

constexpr int kFirstPort = 1;
constexpr int kLastPort = 23;

// The device path of COM<port>; empty when the port is out of range or not
// configured.
QString DevicePath(int port);

}  // namespace DsoComPorts
