#include "ethernet/dissect/EthDissectors.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr int kWindow = 4096;
constexpr int kMaxHeaderLines = 63;

struct SipHeader {
  const char* full;
  const char* compact;  // nullptr: none
  const char* display;
};

const SipHeader kSipHeaderTable[] = {
    {"via", "v", "Via"},
    {"from", "f", "From"},
    {"to", "t", "To"},
    {"call-id", "i", "Call-ID"},
    {"cseq", nullptr, "CSeq"},
    {"contact", "m", "Contact"},
    {"content-type", "c", "Content-Type"},
    {"content-length", "l", "Content-Length"},
    {"user-agent", nullptr, "User-Agent"},
    {"server", nullptr, "Server"},
    {"max-forwards", nullptr, "Max-Forwards"},
    {"expires", nullptr, "Expires"},
    {"allow", nullptr, "Allow"},
};

}  // namespace

void DissectSip(const uint8_t* bytes, int32_t length, EthDetailList& details) {
  if (!bytes || length < 12) return;
  const QString text = QString::fromLatin1(reinterpret_cast<const char*>(bytes), std::min(length, kWindow));
  const int end_of_headers = text.indexOf(QStringLiteral("\r\n\r\n"));
  const QString header_part = end_of_headers < 0 ? text : text.left(end_of_headers);
  const QStringList pieces = header_part.split(QStringLiteral("\r\n"));
  const QString start = pieces.first();
  const bool request = start.endsWith(QLatin1String("SIP/2.0"));
  if (!request && !start.startsWith(QLatin1String("SIP/2.0"))) return;
  EthDetailSection s;
  s.title = QStringLiteral("SIP");
  s.color = QStringLiteral("#EBF5FB");
  if (request) {
    const QStringList words = start.split(QLatin1Char(' '));
    s.AddLine(QStringLiteral("Request"), words.first());
    if (words.size() >= 3) s.AddLine(QStringLiteral("Request-URI"), words.at(1));
  } else {
    s.AddLine(QStringLiteral("Status"), start.mid(8).trimmed());
  }
  for (int i = 1; i < pieces.size() && i <= kMaxHeaderLines; ++i) {
    const QString& line = pieces.at(i);
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon <= 0) continue;
    const QString name = line.left(colon).trimmed().toLower();
    for (const SipHeader& h : kSipHeaderTable) {
      if (name == QLatin1String(h.full) || (h.compact && name == QLatin1String(h.compact))) {
        s.AddLine(QLatin1String(h.display), line.mid(colon + 1).trimmed());
        break;
      }
    }
  }
  if (end_of_headers >= 0 && length > end_of_headers + 4)
    s.AddLine(QStringLiteral("Message Body"), QStringLiteral("%1 bytes").arg(length - end_of_headers - 4));
  details.push_back(s);
}
