#include "la/files/WritePgVectorFile.h"

#include "core/ValueFormat.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/DgFileOut.h"
#include "la/files/DgRunRules.h"

#include <QCoreApplication>

#include <cstdio>

quint64 PgVectorValue(const uchar* record, int recordBytes, int channelCount) {
  quint64 v = 0;
  for (int i = qMin(recordBytes, 8) - 1; i >= 0; --i) v = (v << 8) | record[i];
  if (channelCount <= 0) return 0;
  if (channelCount < 64) v &= (quint64(1) << channelCount) - 1;
  return v;
}

namespace {
class InstructionLines {
 public:
  explicit InstructionLines(DgFileOut& out) : out_(out) {}
  void Line(int opcode, quint64 value) {
    char text[48];
    const int n =
        std::snprintf(text, sizeof text, "%Xh %llXh\n", unsigned(opcode), (unsigned long long)value);
    out_.Write(text, n);
  }
  void Plain(quint64 value, quint64 count = 1) {
    char text[48];
    const int n = std::snprintf(text, sizeof text, "000h %llXh\n", (unsigned long long)value);
    for (quint64 i = 0; i < count; ++i) out_.Write(text, n);
  }

 private:
  DgFileOut& out_;
};
}  // namespace

bool WritePgVectorFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                       std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                       DG_CONVERT_INFO* info, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const qint64 count = store.Count();
  if (count == 0) return fail(QCoreApplication::translate("LaFileConvertThread", "The waveform is empty."));
  const qint64 s = DgRunRules::FirstRecordFrom(store, option.startTime);
  if (s >= count)
    return fail(QCoreApplication::translate("LaFileConvertThread", "No record lies in the range."));
  DgRunRules rules(option, progress, abortFlag);
  if (rules.Period() == 0)
    return fail(QCoreApplication::translate("LaFileConvertThread", "No output period."));
  DgFileOut out(path);
  if (!out.Open()) return fail(out.ErrorText());

  const int width = store.recordBytes;
  const int channels = option.channelCount;
  quint64 held = PgVectorValue(store.SampleAt(s > 0 ? s - 1 : 0), width, channels);
  out.Write("INPUTS PG_Function DATA;\nASSIGN DATA " + QByteArray::number(channels - 1) + "..0\n");
  out.Write("RADIX AUTO;\nFREQUENCYMODE  ;\nFREQUENCY " +
            FormatFrequency(double(option.workFrequency), 0).toLatin1() + ";\nPATTERN\n");
  InstructionLines lines(out);
  lines.Line(0x8FF, held);
  lines.Line(0x2FF, held);
  lines.Line(0x900, held);
  lines.Plain(held, 4);
  quint64 counter = 7;
  const quint64 P = rules.Period();
  quint64 t = option.startTime;
  const qint64 last = count - 1;
  if (info) *info = {store.TimeStampAt(s), store.TimeStampAt(last), quint64(s), quint64(last)};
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
      held = PgVectorValue(store.SampleAt(i), width, channels);
      continue;
    }
    bool done = false;
    quint64 T = ts;
    if (ts > option.endTime) {
      stopAt(i - 1);
      done = true;
      T = option.endTime;
    }
    quint64 n = DgRunRules::RunLength(t, T, P);
    const quint64 m = n > 11 ? n - 11 : 0;
    const quint64 Q = m < 520000 ? 8 : m / 65000 + 1;
    const quint64 R = m / Q;
    // A loop counter below 2 would be written as a negative count; such
    // runs stay plain.
    if (option.idleThresholdUs != -1 && double(T - t) >= idlePs && n > 11 && R >= 2) {
      const quint64 r = m % Q;
      const quint64 D = counter;
      const quint64 A = D + 24;
      lines.Plain(held, 5);
      lines.Line(int(0x200 | (((R - 2) >> 8) & 0xFF)), held);
      lines.Line(int(0x400 | ((R - 2) & 0xFF)), held);
      lines.Plain(held, 10);
      lines.Plain(held, Q - 8);
      lines.Line(int(0x800 | (A & 0xFF)), held);
      lines.Line(int(0x200 | ((A >> 8) & 0xFF)), held);
      lines.Line(int(0x300 | ((A >> 16) & 0xFF)), held);
      lines.Plain(held, r);
      counter += Q + 12 + r;
    } else {
      n = rules.CutToLimit(n, counter);
      lines.Plain(held, n);
      counter += n;
    }
    t += n * P;
    held = PgVectorValue(store.SampleAt(i), width, channels);
    if (done) break;
  }

  lines.Plain(held, 5);
  if (option.repeatOutput) {
    lines.Line(0x813, held);
    lines.Line(0x200, held);
    lines.Line(0x100, held);
    lines.Plain(held, 2);
  }
  out.Write(";", 1);
  if (!out.Close()) return fail(out.ErrorText());
  rules.FinishProgress();
  return true;
}
