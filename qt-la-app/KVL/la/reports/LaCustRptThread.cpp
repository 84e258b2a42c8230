#include "la/reports/LaCustRptThread.h"

#include "decode/LaDecodeHandler.h"
#include "device/wfm/WfmDataStore.h"
#include "la/reports/CustRptSampleSource.h"
#include "la/reports/CustRptSourceReader.h"

#include <QReadLocker>

const QColor LaCustRptThread::kBasePalette[18] = {
    {255, 153, 48},  {255, 204, 153}, {255, 255, 153}, {204, 255, 204}, {204, 255, 255}, {153, 204, 255},
    {204, 153, 255}, {255, 255, 255}, {255, 0, 255},   {255, 204, 0},   {255, 255, 0},   {0, 255, 0},
    {0, 255, 255},   {0, 204, 255},   {225, 51, 51},   {0, 0, 0},       {255, 0, 0},     {0, 0, 255},
};

char CustRptPairChar(int n) { return n < 10 ? char('0' + n) : char(n + 55); }

void CustRptRunInput::CopyLabels(const CHINFO* table, int count) {
  labels.assign(table, table + qMax(0, count));
  channelLists.assign(labels.size(), {});
  for (size_t i = 0; i < labels.size(); ++i) {
    const CHINFO& l = labels[i];
    if (l.channels && l.channelCount > 0) channelLists[i].assign(l.channels, l.channels + l.channelCount);
    labels[i].channels = channelLists[i].empty() ? nullptr : channelLists[i].data();
    labels[i].channelCount = qint32(channelLists[i].size());
  }
}

LaCustRptThread::LaCustRptThread(std::shared_ptr<CustRptRunInput> input) : in_(std::move(input)) {}

void LaCustRptThread::run() {
  progress_ = 0;
  const CustRptRunInput& in = *in_;
  const int sourceCount = in.handlers.size();
  struct Source {
    LaDecodeHandler* handler = nullptr;
    QByteArray text;
    CustRptSourceReader reader;
    const int32_t* widths = nullptr;
  };
  std::vector<Source> sources(size_t(qMax(0, sourceCount)));
  // The samples stay still while the report reads them.
  QReadLocker dataLock(in.data ? &in.data->lock : nullptr);
  qint64 lastTime = -1;
  if (in.data && in.data->Count() > 0) lastTime = qint64(in.data->TimeStampAt(in.data->Count() - 1));
  progress_ = 500;

  qint64 unit = 0;
  for (int s = 0; s < sourceCount && !stop_; ++s) {
    Source& src = sources[size_t(s)];
    src.handler = in.handlers[s];
    if (!src.handler) continue;
    if (!stop_ && src.handler->DecodeNow(true) && !stop_) {
      // The text stays where the plug-in left it until the handler goes.
      src.text = src.handler->ReportText();
      src.reader.Init(src.text.isEmpty() ? nullptr : src.text.constData(), src.text.size());
      src.widths = src.handler->ReportColumnWidths();
      if (unit == 0) unit = qint64(src.handler->PsPerSample());
    }
    progress_ = progress_ + 4500.0 / sourceCount;
  }
  const bool labels = !in.labelRows.isEmpty();
  CustRptSampleSource samples;
  if (labels) {
    samples.Init(in.data, in.labels.data(), int(in.labels.size()), in.labelRows, unit > 0 ? unit : 1);
  }
  progress_ = 5000;

  // Column index in each column's source.
  const int columns = in.columns.size();
  QVector<int> index(columns, -1);
  for (int c = 0; c < columns; ++c) {
    const int s = in.sources.value(c, -1);
    if (s == -2)
      index[c] = samples.IndexOfName(in.columns[c].ColumnName());
    else if (s >= 0 && s < sourceCount && sources[size_t(s)].reader.HasText())
      index[c] = sources[size_t(s)].reader.ColumnNames().indexOf(in.columns[c].ColumnName());
  }
  progress_ = 5500;

  QList<QColor> palette;
  for (const QColor& c : kBasePalette) palette << c;
  for (const Source& src : sources)
    for (int k = 0; k < CustRptSourceReader::kColourCount; ++k) {
      const QColor c = src.reader.Colours()[k];
      if (c.isValid() && !palette.contains(c)) palette << c;
    }
  for (const QColor& c : {QColor(Qt::black), QColor(Qt::white)})
    if (!palette.contains(c)) palette << c;
  progress_ = 6000;

  QByteArray out = "||";
  for (const QColor& c : palette)
    out += QString::asprintf("%06X", uint(c.blue() << 16 | c.green() << 8 | c.red())).toLatin1();
  if (palette.size() % 2) out += "FFFFFF";
  out += "||Clock";
  for (int c = 0; c < columns; ++c) {
    const CustRptColumn& col = in.columns[c];
    const int s = in.sources.value(c, -1);
    if (s == -2)
      out += "," + col.LabelName().toUtf8();
    else
      out += "," + col.LabelName().toUtf8() + "^:" + col.ColumnName().toLatin1();
  }
  out += "\r\n";
  progress_ = 6500;

  const auto pairOf = [&palette](const QColor& text, const QColor& back) -> QByteArray {
    const int t = palette.indexOf(text), b = palette.indexOf(back);
    // Pairs past the 32 entries the report reads are shown black on white.
    if (t < 0 || b < 0 || t >= 32 || b >= 32) return "F7";
    return QByteArray(1, CustRptPairChar(t)) + CustRptPairChar(b);
  };

  if (sourceCount > 0) {
    qint64 rows = 0;
    while (!stop_) {
      bool anyDecoderLeft = false;
      for (Source& src : sources)
        if (src.reader.HasText() && !src.reader.AtEnd()) anyDecoderLeft = true;
      const bool labelsLeft = labels && !samples.AtEnd();
      if (!anyDecoderLeft && !labelsLeft) break;
      qint64 k = lastTime;
      bool first = true;
      for (Source& src : sources) {
        if (!src.reader.HasText() || src.reader.AtEnd()) continue;
        const qint64 t = src.reader.RowTime();
        if (first || t < k) k = t;
        first = false;
      }
      if (labelsLeft && samples.CurrentTime() < k) k = samples.CurrentTime();
      std::vector<bool> contributes(sources.size(), false);
      for (size_t s = 0; s < sources.size(); ++s)
        contributes[s] =
            sources[s].reader.HasText() && !sources[s].reader.AtEnd() && sources[s].reader.RowTime() == k;
      const bool labelsContribute = labelsLeft && samples.CurrentTime() == k;

      QByteArray colours = "|@F7";
      QByteArray body = "|@" + QByteArray::number(k);
      bool counts = false;
      for (int c = 0; c < columns; ++c) {
        const int s = in.sources.value(c, -1);
        QString text = QStringLiteral(" ");
        QByteArray pair = "F7";
        if (s == -2) {
          text = labelsContribute ? samples.ValueText(index[c]) : samples.LastValueText(index[c]);
        } else if (s >= 0 && size_t(s) < sources.size() && contributes[size_t(s)] && index[c] >= 0) {
          QColor t, b;
          if (sources[size_t(s)].reader.ReadCellColours(index[c], &t, &b)) pair = pairOf(t, b);
          text = sources[size_t(s)].reader.CellText(index[c]);
        }
        colours += pair;
        body += "," + text.toLatin1();
        if (text.size() > 1 || (text.size() == 1 && text != QLatin1String(" "))) counts = true;
      }
      if (counts) {
        out += colours + body + "\r\n";
        ++rows;
      }
      bool moved = false;
      for (size_t s = 0; s < sources.size(); ++s)
        if (contributes[s]) {
          sources[s].reader.NextLine();
          moved = true;
        }
      if (labels && (labelsContribute || !moved)) samples.Next();
      // Without label columns a decoder at its end and no move means done.
      if (!moved && !labelsContribute && (!labels || samples.AtEnd())) break;
    }
  }
  progress_ = 9500;

  widths_.clear();
  for (int c = 0; c < columns && !stop_; ++c) {
    const int s = in.sources.value(c, -1);
    if (s == -2) {
      widths_ << 100;
    } else if (s >= 0 && size_t(s) < sources.size()) {
      const Source& src = sources[size_t(s)];
      widths_ << (src.widths && index[c] >= 1 ? src.widths[index[c] - 1] : 100);
    }
  }
  psPerSample_ = !stop_ && unit > 0 ? unit : 1;
  text_ = out;
  progress_ = 10000;
  emit sig_CustReportReady();
}
