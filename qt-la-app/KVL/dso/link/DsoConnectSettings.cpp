#include "dso/link/DsoConnectSettings.h"

namespace {

QString addressText(const DsoConnectSettings& settings) {
  return QString("%1.%2.%3.%4")
      .arg(settings.ipv4[0] & 0xFF)
      .arg(settings.ipv4[1] & 0xFF)
      .arg(settings.ipv4[2] & 0xFF)
      .arg(settings.ipv4[3] & 0xFF);
}

QString boardText(const DsoConnectSettings& settings) {
  return settings.board == -1 ? QString() : QString::number(settings.board);
}

}  // namespace

QString VisaSearchExpression(int kind) {
  switch (kind) {
    case 1:
      return "USB?*INSTR";
    case 2:
      return "TCPIP?*INSTR";
    case 3:
      return "TCPIP?*SOCKET";
    case 4:
      return "ASRL?*INSTR";
    default:
      return QString();
  }
}

QString VisaResourceString(const DsoConnectSettings& settings) {
  if (!settings.resource.isEmpty()) return settings.resource;
  switch (settings.kind) {
    case 2: {
      const QString address = addressText(settings);
      if (address == "0.0.0.0") return QString();
      QString text = QString("TCPIP%1::%2").arg(boardText(settings), address);
      if (!settings.deviceName.isEmpty()) text += "::" + settings.deviceName;
      return text + "::INSTR";
    }
    case 3: {
      const QString address = addressText(settings);
      if (address == "0.0.0.0" || settings.socketPort == 0) return QString();
      return QString("TCPIP%1::%2::%3::SOCKET").arg(boardText(settings), address).arg(settings.socketPort);
    }
    case 4:
      return QString("ASRL%1::INSTR").arg(settings.comPort);
    default:
      return QString();
  }
}
