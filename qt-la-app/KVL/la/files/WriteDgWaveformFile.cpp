#include "la/files/WriteDgWaveformFile.h"

#include "device/wfm/WfmDataStore.h"
#include "la/files/DgFileOut.h"
#include "la/files/DgRunRules.h"

#include <QCoreApplication>

#include <array>
#include <cstring>
#include <vector>

int DgWaveformLayout::Halvings(quint64 workFrequency) {
  double f = double(workFrequency);
  int k = 0;
  while (f > 300000000.0 && k < 3) {
    f /= 2;
    ++k;
  }
  return k;
}

quint32 DgWaveformLayout::ControlWord(quint64 count) {
  if (count <= 1) return 0;
  return 0x80000000u | quint32((count - 3) & 0xFFFFFF);
}

namespace {
using Layout = DgWaveformLayout;
// The longest run one timestamped vector carries.
constexpr quint64 kMaxPiece = 524288;
// The longest hold of one vector, and one pass of a hold loop (the held
// vector and the 12 one-period vectors after it).
constexpr quint64 kMaxHold = 8388607;
constexpr quint64 kLoopPass = kMaxHold + 12;
constexpr quint64 kPlainHoldMax = 25165821;         // 3 holds
constexpr quint64 kSplittable = 70368727400449ull;  // J must fit 24 bits
constexpr int kCommandBudget = 7998;

void PutU32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
void PutU64(QByteArray& b, int at, quint64 v) {
  for (int i = 0; i < 8; ++i) b[at + i] = char(v >> (8 * i));
}

struct Command {
  qint32 vector, opcode, parameter;
};

// Gathers 16-byte vectors and counts them.
class VectorSink {
 public:
  explicit VectorSink(DgFileOut& out) : out_(out) {}
  void Put(const uchar* v, quint64 times = 1) {
    for (quint64 i = 0; i < times && !out_.Failed(); ++i) out_.Write(reinterpret_cast<const char*>(v), 16);
    written += times;
  }
  quint64 written = 0;

 private:
  DgFileOut& out_;
};
}  // namespace

bool WriteDgWaveformFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                         std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                         DG_CONVERT_INFO* info, QList<DG_LABEL_RECORD> labels, QString* error) {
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

  // Channel shift of the slot remapping; a POD B capture at a high rate
  // carries its channels one slot higher.
  const int d = option.podBHighRate ? option.remapOffset - 32 : option.remapOffset;
  int o = d / 8, pad = 0;
  if (o < 0) {
    pad = -o;
    o = 0;
  }
  for (int i = labels.size() - 1; i >= 0; --i) {
    const qint32 ch = labels[i].Channel() - d;
    if (ch < 0)
      labels.removeAt(i);
    else
      labels[i].SetChannel(ch);
  }
  const qint64 s = DgRunRules::RecordInForce(store, option.startTime);
  if (s >= count) {
    out.Close();
    return fail(QCoreApplication::translate("LaFileConvertThread", "No record lies in the range."));
  }

  const bool idleOn = option.idleThresholdUs != -1 && !option.timestampMode;
  const qint64 threshold = qint64(double(option.idleThresholdUs) * 1e6 * option.speedRatio);
  const int slotCount = (option.repeatOutput ? 1 : 0) + (idleOn ? 7999 : 0);
  const int k = Layout::Halvings(option.workFrequency);
  const double clock = double(option.workFrequency) / double(1 << k);
  const quint32 vectorsAt = quint32(Layout::kLabelsAt + 100 * labels.size() + Layout::kSlotBytes * slotCount);

  QByteArray header(Layout::kHeaderBytes, 0);
  std::memcpy(header.data(), "Telvo Technology Inc. Quelmarin", 31);
  PutU32(header, 32, 256);
  PutU32(header, 36, Layout::kHeaderBytes);
  PutU32(header, 40, Layout::kHeaderBytes);
  PutU32(header, 44, Layout::kBlockBytes);
  PutU32(header, 48, Layout::kLabelsAt);
  PutU32(header, 52, quint32(100 * labels.size()));
  PutU32(header, 56, quint32(Layout::kLabelsAt + 100 * labels.size()));
  PutU32(header, 60, quint32(Layout::kSlotBytes * slotCount));
  PutU32(header, 64, vectorsAt);
  PutU64(header, 72, 0);
  PutU64(header, 80, vectorsAt);
  QByteArray block(Layout::kBlockBytes, 0);
  PutU32(block, 0, 16);
  std::memcpy(block.data() + 8, &clock, 8);  // IEEE double, little-endian host
  for (int i = 0; i < 8; ++i) PutU32(block, 16 + 4 * i, 5000);
  PutU32(block, 580, quint32(option.modelCode));
  PutU32(block, 584, quint32(k));
  PutU32(block, 588, 2);
  out.Write(header);
  out.Write(block);
  for (const DG_LABEL_RECORD& r : labels) out.Write(reinterpret_cast<const char*>(r.Bytes().data()), 100);
  out.Write(QByteArray(Layout::kSlotBytes * slotCount, 0));

  const quint64 P = rules.Period();
  quint64 t = option.startTime;
  const qint64 last = count - 1;
  if (info) *info = {store.TimeStampAt(s), store.TimeStampAt(last), quint64(s), quint64(last)};
  auto stopAt = [&](qint64 e) {
    e = qMax(e, s);
    if (info) *info = {store.TimeStampAt(s), store.TimeStampAt(e), quint64(s), quint64(e)};
  };
  rules.BeginProgress(count - s);
  std::vector<Command> commands;
  VectorSink sink(out);
  quint64 N = 0;
  const int width = store.recordBytes;
  std::array<uchar, 16> vec{};

  // Steps shared by the three forms for record i: stop check, progress and
  // the end of the run at the next record. Returns false to skip the
  // record; sets `done` at the range end.
  auto begin = [&](qint64 i, quint64& T, bool& done, bool& stop) {
    if (rules.MustStop(N)) {
      stopAt(i - 1);
      stop = true;
      return false;
    }
    rules.StepProgress();
    T = store.TimeStampAt(i + 1);
    if (T < t) return false;
    if (T > option.endTime) {
      stopAt(i - 1);
      done = true;
      T = option.endTime;
    }
    return true;
  };

  int firstVector = 10;
  const bool interleaved = !option.timestampMode && k >= 1;
  if (!interleaved) {
    const int dataBytes = qMax(0, qMin((option.timestampMode ? 12 : 15) - pad, width - o));
    auto load = [&](qint64 i) {
      vec.fill(0);
      if (dataBytes > 0) std::memcpy(vec.data() + pad, store.SampleAt(i) + o, size_t(dataBytes));
    };
    load(s);
    sink.Put(vec.data(), 10);
    N = 10;
    qint64 lastValue = s;
    for (qint64 i = s; i < last && !out.Failed(); ++i) {
      quint64 T = 0;
      bool done = false, stop = false;
      if (!begin(i, T, done, stop)) {
        if (stop) break;
        lastValue = i;
        continue;
      }
      load(i);
      lastValue = i;
      quint64 n = DgRunRules::RunLength(t, T, P);
      if (option.timestampMode) {
        if (rules.HasLimit() && double(n / kMaxPiece + N) > 0.95 * option.resourceLimit)
          n = DgRunRules::ToU64((0.95 * option.resourceLimit - double(N)) * double(kMaxPiece));
        t += n * P;
        while (n > 0) {
          const quint64 piece = qMin(n, kMaxPiece);
          const quint32 word = Layout::ControlWord(piece);
          std::memcpy(vec.data() + 12, &word, 4);
          sink.Put(vec.data());
          ++N;
          n -= piece;
        }
      } else if (idleOn && qint64(T - t) > threshold && int(commands.size()) + 3 < kCommandBudget) {
        // Runs too long for one hold loop become several loops in a row,
        // each within the 24-bit loop count.
        while (n > 0 && int(commands.size()) + 3 < kCommandBudget) {
          const quint64 part = n >= kSplittable ? kSplittable - 1 : n;
          quint64 J = 0, rest = part;
          if (part > kPlainHoldMax) {
            J = (part - 1) / kLoopPass;
            rest = (part - 1) - J * kLoopPass;
          }
          if (J > 0) {
            commands.push_back({qint32(N), 1, qint32(J)});
            commands.push_back({qint32(N + 1), 7, qint32(kMaxHold)});
            commands.push_back({qint32(N + 13), 2, qint32(N + 1)});
            commands.push_back({qint32(N + 14), 7, qint32(rest)});
            sink.Put(vec.data(), 15);
            N += 15;
          } else {
            for (quint64 left = rest; left > 0;) {
              const quint64 piece = qMin(left, kMaxHold);
              commands.push_back({qint32(N), 7, qint32(piece)});
              sink.Put(vec.data());
              ++N;
              left -= piece;
            }
          }
          t += part * P;
          n -= part;
        }
        if (n > 0) {
          n = rules.CutToLimit(n, N);
          sink.Put(vec.data(), n);
          N += n;
          t += n * P;
        }
      } else {
        n = rules.CutToLimit(n, N);
        sink.Put(vec.data(), n);
        N += n;
        t += n * P;
      }
      if (done) break;
    }
    load(lastValue);
    sink.Put(vec.data());
    ++N;
  } else {
    firstVector = 8;
    const int E = 1 << k;
    const int perVector = qMin(120 / E - pad * 8, 8 * width - o * 8);
    std::array<uchar, 16> part{};
    int q = 0;
    std::vector<int> lastBits(size_t(qMax(perVector, 0)), 0);
    auto putSample = [&](qint64 i) {
      for (int j = 0; j < perVector; ++j) {
        const int bit = store.ReadBit(i, o * 8 + j);
        lastBits[size_t(j)] = bit;
        if (bit) {
          const int b = (pad * 8 + j) * E + q;
          part[size_t(b / 8)] |= uchar(1u << (b % 8));
        }
      }
      if (++q == E) {
        sink.Put(part.data());
        part.fill(0);
        q = 0;
      }
    };
    // A whole vector of one value, for long runs.
    auto fullVector = [&](qint64 i) {
      std::array<uchar, 16> v{};
      for (int j = 0; j < perVector; ++j)
        if (store.ReadBit(i, o * 8 + j))
          for (int qq = 0; qq < E; ++qq) {
            const int b = (pad * 8 + j) * E + qq;
            v[size_t(b / 8)] |= uchar(1u << (b % 8));
          }
      return v;
    };
    auto samples = [&](qint64 i, quint64 n) {
      while (n > 0 && q != 0) {
        putSample(i);
        --n;
      }
      if (n >= quint64(E)) {
        const std::array<uchar, 16> v = fullVector(i);
        sink.Put(v.data(), n / quint64(E));
        n %= quint64(E);
        for (int j = 0; j < perVector; ++j) lastBits[size_t(j)] = store.ReadBit(i, o * 8 + j);
      }
      while (n > 0) {
        putSample(i);
        --n;
      }
    };
    samples(s, 8);
    N = 8;
    for (qint64 i = s; i < last && !out.Failed(); ++i) {
      quint64 T = 0;
      bool done = false, stop = false;
      if (!begin(i, T, done, stop)) {
        if (stop) break;
        continue;
      }
      quint64 n = rules.CutToLimit(DgRunRules::RunLength(t, T, P), N);
      t += n * P;
      N += n;
      samples(i, n);
      if (done) break;
    }
    // A partly filled vector repeats each channel's last value.
    while (q != 0) {
      for (int j = 0; j < perVector; ++j)
        if (lastBits[size_t(j)]) {
          const int b = (pad * 8 + j) * E + q;
          part[size_t(b / 8)] |= uchar(1u << (b % 8));
        }
      ++N;
      if (++q == E) {
        sink.Put(part.data());
        q = 0;
      }
    }
  }

  // The header counts the vectors written (in the interleaved form N counts
  // samples, E to a vector).
  const quint64 vectors = sink.written;
  PutU64(header, 72, 16 * vectors);
  PutU64(header, 80, vectorsAt + 16 * vectors);
  out.WriteAt(0, header);
  if (option.repeatOutput) commands.push_back({qint32(vectors - 1), 3, firstVector});
  QByteArray table;
  for (size_t c = 0; c < commands.size() && int(c) < slotCount; ++c) {
    QByteArray slot(Layout::kSlotBytes, 0);
    PutU32(slot, 0, quint32(commands[c].vector));
    PutU32(slot, 4, quint32(commands[c].opcode));
    PutU32(slot, 8, quint32(commands[c].parameter));
    table += slot;
  }
  out.WriteAt(Layout::kLabelsAt + 100 * labels.size(), table);
  if (!out.Close()) return fail(out.ErrorText());
  rules.FinishProgress();
  return true;
}
