#include "ethernet/dissect/SomeIpTexts.h"

namespace {

QString UpperHex2(uint8_t value) {
  return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString SomeIpMessageTypeName(uint8_t type) {
  const bool tp = type & 0x20;
  const char* name = nullptr;
  bool tp_suffix = false;
  switch (type & ~0x20) {
    case 0x00:
      name = "REQUEST";
      tp_suffix = true;
      break;
    case 0x01:
      name = "REQUEST_NO_RETURN";
      tp_suffix = true;
      break;
    case 0x02:
      name = "NOTIFICATION";
      tp_suffix = true;
      break;
    case 0x80:
      name = "RESPONSE";
      tp_suffix = true;
      break;
    case 0x81:
      name = "ERROR";
      tp_suffix = true;
      break;
    case 0x40:
      name = "REQUEST_ACK";
      break;
    case 0x41:
      name = "REQUEST_NO_RETURN_ACK";
      break;
    case 0x42:
      name = "NOTIFICATION_ACK";
      break;
    case 0xC0:
      name = "RESPONSE_ACK";
      break;
    case 0xC1:
      name = "ERROR_ACK";
      break;
    default:
      return QString();
  }
  QString text = QString::fromLatin1(name);
  if (tp && tp_suffix) text += QStringLiteral(" (TP)");
  return text;
}

bool SomeIpMessageTypeAccepted(uint8_t type) {
  switch (type) {
    case 0x00:
    case 0x01:
    case 0x02:
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x40:
    case 0x41:
    case 0x42:
    case 0x80:
    case 0x81:
    case 0xA0:
    case 0xA1:
    case 0xC0:
    case 0xC1:
      return true;
    default:
      return false;
  }
}

QString SomeIpReturnCodeName(uint8_t code) {
  static const char* const kNames[] = {
      "E_OK",
      "E_NOT_OK",
      "E_UNKNOWN_SERVICE",
      "E_UNKNOWN_METHOD",
      "E_NOT_READY",
      "E_NOT_REACHABLE",
      "E_TIMEOUT",
      "E_WRONG_PROTOCOL_VERSION",
      "E_WRONG_INTERFACE_VERSION",
      "E_MALFORMED_MESSAGE",
      "E_WRONG_MESSAGE_TYPE",
      "E_E2E_REPEATED",
      "E_E2E_WRONG_SEQUENCE",
      "E_E2E",
      "E_E2E_NOT_AVAILABLE",
      "E_E2E_NO_NEW_DATA",
  };
  if (code < 0x10) return QString::fromLatin1(kNames[code]);
  if (code < 0x20) return QStringLiteral("Reserved (generic SOME/IP error)");
  if (code < 0x5F) return QStringLiteral("Service/method-specific error");
  return QString();
}

QString SomeIpSdEntryTypeName(uint8_t type, uint32_t ttl) {
  switch (type) {
    case 0x00:
      return QStringLiteral("FindService");
    case 0x01:
      return ttl ? QStringLiteral("OfferService") : QStringLiteral("StopOfferService");
    case 0x06:
      return ttl ? QStringLiteral("SubscribeEventgroup") : QStringLiteral("StopSubscribeEventgroup");
    case 0x07:
      return ttl ? QStringLiteral("SubscribeEventgroupAck") : QStringLiteral("SubscribeEventgroupNack");
    default:
      return QStringLiteral("Entry type 0x%1").arg(UpperHex2(type));
  }
}

QString SomeIpOptionProtocolText(uint8_t protocol) {
  if (protocol == 0x11) return QStringLiteral("UDP");
  if (protocol == 0x06) return QStringLiteral("TCP");
  return QStringLiteral("protocol 0x%1").arg(UpperHex2(protocol));
}
