// The Capture File Properties page: one HTML summary of the analysed frames,
// with the measurements for all frames and for those the packet filter shows.

#include "ethernet/dissect/EthReportTexts.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "ethernet/window/EthernetReportFilterProxy.h"
#include "ethernet/window/EthernetReportForm.h"

#include <QTextBrowser>

QString EthernetReportDlg::RateText(double amount, uint64_t span_ps) {
  if (span_ps == 0) return QStringLiteral("N/A");
  return QString::number(amount * 1e12 / double(span_ps), 'f', 1);
}

QString EthernetReportDlg::PropertiesRow(const QString& label, const QString& captured,
                                         const QString& displayed) {
  return QStringLiteral("<tr><td>%1</td><td align='right'>%2</td><td align='right'>%3</td></tr>")
      .arg(label, captured, displayed);
}

void EthernetReportDlg::FillCaptureProperties() {
  QTextBrowser* browser = m_ui->m_pPropertiesBrowser;
  const EthRptResults& r = m_results;
  if (r.packet_count == 0) {
    m_propertiesHtml = QStringLiteral(
        "<body style='font-family:Arial;'><p>Not analysed yet -- click <b>Analysis</b>.</p></body>");
    browser->setHtml(m_propertiesHtml);
    return;
  }

  int64_t shown = 0, shownBytes = 0;
  uint64_t shownFirst = 0, shownLast = 0;
  if (const EthRptViewEntry* entry = FindViewEntry(m_ui->m_pPacketView)) {
    const int rows = entry->proxy->rowCount();
    for (int i = 0; i < rows; ++i) {
      const int source = entry->proxy->mapToSource(entry->proxy->index(i, 0)).row();
      if (source < 0 || source >= r.packet_rows.size()) continue;
      const EthPacketRow& row = r.packet_rows[source];
      const uint64_t t = uint64_t(row.time_ps);
      if (shown == 0) shownFirst = shownLast = t;
      shownFirst = qMin(shownFirst, t);
      shownLast = qMax(shownLast, t);
      ++shown;
      shownBytes += row.length;
    }
  }
  const uint64_t span = uint64_t(r.last_time_ps) - uint64_t(r.first_time_ps);
  const uint64_t shownSpan = shownLast - shownFirst;
  const QString na = QStringLiteral("N/A");

  int errors = 0, warnings = 0, notes = 0;
  for (const EthExpertItem& e : r.expert_items) {
    if (e.severity == QLatin1String("Error"))
      ++errors;
    else if (e.severity == QLatin1String("Warning"))
      ++warnings;
    else
      ++notes;
  }

  QString html = QStringLiteral("<body style='font-family:Arial;'>");
  html += QStringLiteral("<h3>Capture</h3><table cellspacing='2' cellpadding='2'>");
  html += QStringLiteral("<tr><td>Source:</td><td>PA report (Ethernet frames)</td></tr>");
  html += QStringLiteral("<tr><td>Encapsulation:</td><td>Ethernet</td></tr>");
  html += QStringLiteral("</table><h3>Time</h3><table cellspacing='2' cellpadding='2'>");
  html += QStringLiteral("<tr><td>First packet:</td><td>%1 s</td></tr>")
              .arg(FormatPsAsSeconds(uint64_t(r.first_time_ps)));
  html += QStringLiteral("<tr><td>Last packet:</td><td>%1 s</td></tr>")
              .arg(FormatPsAsSeconds(uint64_t(r.last_time_ps)));
  html += QStringLiteral("<tr><td>Elapsed:</td><td>%1</td></tr>").arg(FormatDurationUnits(span));
  html += QStringLiteral(
      "</table><h3>Statistics</h3><table border='1' cellspacing='0' cellpadding='3' "
      "style='border-collapse:collapse;'>");
  html += QStringLiteral(
      "<tr style='background:#E8E8E8;'><th "
      "align='left'>Measurement</th><th>Captured</th><th>Displayed</th></tr>");
  html += PropertiesRow(QStringLiteral("Packets"), QString::number(r.packet_count),
                        QStringLiteral("%1 (%2%)")
                            .arg(shown)
                            .arg(QString::number(double(shown) * 100.0 / double(r.packet_count), 'f', 1)));
  html += PropertiesRow(QStringLiteral("Time span, s"), FormatPsAsSeconds(span),
                        shown > 0 ? FormatPsAsSeconds(shownSpan) : na);
  html += PropertiesRow(QStringLiteral("Average pps"), RateText(double(r.packet_count), span),
                        RateText(double(shown), shownSpan));
  html += PropertiesRow(QStringLiteral("Average packet size, B"),
                        QString::number(double(r.total_bytes) / double(r.packet_count), 'f', 0),
                        shown > 0 ? QString::number(double(shownBytes) / double(shown), 'f', 0) : na);
  html += PropertiesRow(QStringLiteral("Bytes"), QString::number(r.total_bytes), QString::number(shownBytes));
  html += PropertiesRow(QStringLiteral("Average bytes/s"), RateText(double(r.total_bytes), span),
                        RateText(double(shownBytes), shownSpan));
  html += PropertiesRow(QStringLiteral("Average bits/s"), RateText(double(r.total_bytes) * 8.0, span),
                        RateText(double(shownBytes) * 8.0, shownSpan));
  html += QStringLiteral("</table><h3>Expert Information</h3><table cellspacing='2' cellpadding='2'>");
  html += QStringLiteral("<tr><td style='background:#FFC8C8;'>Errors:</td><td>%1</td></tr>").arg(errors);
  html += QStringLiteral("<tr><td style='background:#FFF0AA;'>Warnings:</td><td>%1</td></tr>").arg(warnings);
  html += QStringLiteral("<tr><td style='background:#C8EBFF;'>Notes:</td><td>%1</td></tr>").arg(notes);
  html += QStringLiteral("</table><h3>Analysis</h3><table cellspacing='2' cellpadding='2'>");
  QStringList conversations;
  for (int k = 0; k < 5; ++k)
    conversations
        << QStringLiteral("%1 %2").arg(QString::fromLatin1(kFamilyNames[k])).arg(m_convRows[k].size());
  html += QStringLiteral("<tr><td>Conversations:</td><td>%1</td></tr>")
              .arg(conversations.join(QStringLiteral(", ")));
  int answered = 0, problems = 0;
  for (const EthTransaction& t : r.transactions) {
    if (t.req_row >= 1 && t.resp_row >= 1) ++answered;
    if (t.problem) ++problems;
  }
  html += QStringLiteral("<tr><td>Transactions:</td><td>%1 (%2 answered, %3 with a problem)</td></tr>")
              .arg(r.transactions.size())
              .arg(answered)
              .arg(problems);
  html += QStringLiteral("<tr><td>IP datagrams in fragments:</td><td>%1 (%2 reassembled)</td></tr>")
              .arg(r.ip_datagrams.size())
              .arg(r.reassembled_datagrams);
  html += QStringLiteral("<tr><td>TCP streams:</td><td>%1</td></tr>").arg(r.tcp_streams.size());
  html += QStringLiteral("<tr><td>AVTP streams:</td><td>%1</td></tr>").arg(r.avtp_streams.size());
  html += QStringLiteral("<tr><td>SOME/IP messages:</td><td>%1 (%2 SD, %3 TP segments)</td></tr>")
              .arg(r.someip_message_count)
              .arg(r.someip_sd_message_count)
              .arg(r.someip_tp_segment_count);
  html += QStringLiteral("</table>");
  html += QStringLiteral("</body>");
  m_propertiesHtml = html;
  browser->setHtml(html);
}
