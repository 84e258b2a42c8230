#include "la/files/WriteDgPatternFile.h"

#include "core/ValueFormat.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/DgFileOut.h"
#include "la/files/DgRunRules.h"

#include <QCoreApplication>

#include <vector>

namespace {
// The longest count one repeat line carries.
constexpr quint64 kMaxRepeat = 524288;

// "\t01h\t00h" for the record bytes 01 00: every byte of the record, byte 0
// (channels 0 to 7) first.
QByteArray DataText(const uchar* bytes, int n) {
  static const char kHex[] = "0123456789ABCDEF";
  QByteArray d;
  d.reserve(n * 4);
  for (int i = 0; i < n; ++i) {
    d.append('\t');
    d.append(kHex[bytes[i] >> 4]);
    d.append(kHex[bytes[i] & 15]);
    d.append('h');
  }
  return d;
}

QByteArray GroupList(int channels, bool header) {
  QByteArray list;
  for (int off = 0; off < channels - 1; off += 8) {
    const QByteArray hi = QByteArray::number(off + 7), lo = QByteArray::number(off);
    list += ",Data[" + hi + ".." + lo + "]";
    if (header) list += ":" + hi + ".." + lo;
  }
  return list;
}

class PatternLines {
 public:
  explicit PatternLines(DgFileOut& out) : out_(out) {}
  void Plain(const QByteArray& d, quint64 count = 1) {
    // Runs of one vector are the common case: the line of the last data
    // text is kept rather than built again.
    if (d != plainData_) {
      plainData_ = d;
      plainLine_ = "\tNP\t0\t" + d + "\r\n";
    }
    for (quint64 i = 0; i < count; ++i) out_.Write(plainLine_);
  }
  void Command(const char* op, const QByteArray& operand, const QByteArray& d) {
    out_.Write("\t" + QByteArray(op) + "\t" + operand + "\t" + d + "\r\n");
  }

 private:
  DgFileOut& out_;
  QByteArray plainData_, plainLine_;
};
}  // namespace

bool WriteDgPatternFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                        std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                        DG_CONVERT_INFO* info, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const qint64 count = store.Count();
  if (count == 0) return fail(QCoreApplication::translate("LaFileConvertThread", "The waveform is empty."));
  DgRunRules rules(option, progress, abortFlag);
  if (rules.Period() == 0)
    return fail(QCoreApplication::translate("LaFileConvertThread", "No output period."));
  DgFileOut out(path);
  if (!out.Open()) return fail(out.ErrorText());

  const qint64 s = DgRunRules::RecordInForce(store, option.startTime);
  const int width = store.recordBytes;
  std::vector<uchar> held(size_t(width), 0);
  store.ReadSample(s > 0 ? s - 1 : 0, held.data());
  QByteArray d = DataText(held.data(), width);

  out.Write("INPUTS DG_CMD:-2,DG_PARA:-1" + GroupList(option.channelCount, true) + ";\r\n");
  out.Write("DataRate " + FormatBitRate(double(option.workFrequency), 1).toLatin1() + ";\r\n");
  out.Write("VOLTAGE 2.5,3.3,3.3,3.3,3.3,3.3,3.3,1.6;\r\n");
  out.Write("PATTERN\r\n//DG_CMD, DG_PARA, " + GroupList(option.channelCount, false) + ";\r\n");
  PatternLines lines(out);
  lines.Plain(d, 10);
  quint64 counter = 10;
  int loopLabel = 0;
  const quint64 P = rules.Period();
  quint64 t = option.startTime;
  const qint64 last = count - 1;
  if (info && s <= last) *info = {store.TimeStampAt(s), store.TimeStampAt(last), quint64(s), quint64(last)};
  auto stopAt = [&](qint64 e) {
    e = qMax(e, s);
    if (info) *info = {store.TimeStampAt(s), store.TimeStampAt(e), quint64(s), quint64(e)};
  };

  rules.BeginProgress(count - s);
  const double idlePs = double(option.idleThresholdUs) * 1e6;
  for (qint64 i = s; i <= last && !out.Failed(); ++i) {
    if (rules.MustStop(counter)) {
      stopAt(i - 1);
      break;
    }
    rules.StepProgress();
    const quint64 ts = store.TimeStampAt(i);
    if (ts < t) {
      store.ReadSample(i, held.data());
      continue;
    }
    bool done = false;
    quint64 T = ts;
    if (ts > option.endTime) {
      stopAt(i - 1);
      done = true;
      T = option.endTime;
    }
    d = DataText(held.data(), width);
    quint64 n = DgRunRules::RunLength(t, T, P);
    if (option.timestampMode && n >= 5) {
      for (quint64 m = n - 4; m > 0;) {
        const quint64 c = qMin(m, kMaxRepeat);
        lines.Command("RP", QByteArray::number(c), d);
        m -= c;
        ++counter;
      }
    } else if (!option.timestampMode && option.idleThresholdUs != -1 && double(T - t) >= idlePs && n >= 12) {
      // Shorter idle runs cannot fill one 8-line loop body; they stay plain.
      const quint64 m = n - 4;
      const quint64 V = m < 520000 ? 8 : m / 65000;
      const quint64 q = m / V, r = m % V;
      lines.Plain(d);
      lines.Command("LC", QByteArray::number(quint32(q)), d);
      lines.Plain(d, 2);
      out.Write(":A" + QByteArray::number(loopLabel) + "\r\n");
      lines.Plain(d, V - 1);
      lines.Command("LP", "A" + QByteArray::number(loopLabel), d);
      lines.Plain(d, r);
      ++loopLabel;
      counter += V + 5 + r;
    } else {
      n = rules.CutToLimit(n, counter);
      lines.Plain(d, n);
      counter += n;
    }
    t += n * P;
    store.ReadSample(i, held.data());
    if (done) break;
  }

  lines.Plain(d, 5);
  if (option.repeatOutput) lines.Command("JP", "0", d);
  lines.Plain(d);
  lines.Command("WE", "0", d);
  out.Write(";", 1);
  if (!out.Close()) return fail(out.ErrorText());
  rules.FinishProgress();
  return true;
}
