#include "dso/link/DsoComPorts.h"

#include "zqplatform/NameMapFile.h"

namespace DsoComPorts {

QString DevicePath(int port) {
  if (port < kFirstPort || port > kLastPort) return QString();
  const auto map = zqplatform::readNameMapFile(zqplatform::userConfigFile("QRX_COM_PORTS", "ComPorts.txt"));
  const std::string path = zqplatform::lookUpName(map, "COM" + std::to_string(port));
  // Only absolute device paths; a relative one would depend on the folder
  // the program was started from.
  if (path.empty() || path[0] != '/') return QString();
  return QString::fromStdString(path);
}

}  // namespace DsoComPorts
