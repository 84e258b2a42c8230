#include "ethernet/media/MediaFileWriters.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

void Put16(QByteArray& out, uint32_t v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutId(QByteArray& out, const char* id) { out.append(id, 4); }

uint32_t Le32(const QByteArray& b, int64_t at) { return qFromLittleEndian<quint32>(b.constData() + at); }
uint16_t Le16(const QByteArray& b, int64_t at) { return qFromLittleEndian<quint16>(b.constData() + at); }

constexpr uint64_t kMaxRiffSize = 0xFFFFFFF0ull;

}  // namespace

bool WriteRawStreamFile(const AvtpMediaStream& stream, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const qint64 written = file.write(stream.payload);
  return written == stream.payload.size() && file.flush();
}

void AppendWavHeader(QByteArray& b, int32_t rate, int32_t channels, int32_t bits, uint32_t data_size) {
  const uint32_t block = uint32_t(channels) * uint32_t((bits + 7) / 8);
  PutId(b, "RIFF");
  Put32(b, data_size + 36);
  PutId(b, "WAVE");
  PutId(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, uint32_t(channels));
  Put32(b, uint32_t(rate));
  Put32(b, uint32_t(rate) * block);
  Put16(b, block);
  Put16(b, uint32_t(bits));
  PutId(b, "data");
  Put32(b, data_size);
}

bool WriteWavFile(const QString& path, const QByteArray& pcm, int32_t rate, int32_t channels, int32_t bits) {
  if (uint64_t(pcm.size()) + 36 > 0xFFFFFFFFull) return false;
  QByteArray header;
  AppendWavHeader(header, rate, channels, bits, uint32_t(pcm.size()));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // Header and samples go out as two writes of one forward pass: the
  // samples are not copied into a second array.
  return file.write(header) == header.size() && file.write(pcm) == pcm.size() && file.flush();
}

bool ReadWavFile(const QString& path, QByteArray& pcm, int32_t& rate, int32_t& channels, int32_t& bits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray b = file.readAll();
  const int64_t n = b.size();
  if (n < 12 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE") return false;
  bool format = false, data = false;
  int64_t data_offset = 0, data_size = 0;
  int64_t header = 12;
  if (n >= 20) {
    while (true) {
      const int64_t body = header + 8;
      const QByteArray id = b.mid(int(header), 4);
      const uint32_t size = Le32(b, header + 4);
      if (id == "fmt " && body + 16 <= n) {
        channels = Le16(b, body + 2);
        rate = int32_t(Le32(b, body + 4));
        bits = Le16(b, body + 14);
        format = true;
      } else if (id == "data") {
        data = true;
        data_offset = body;
        data_size = size;
      }
      if (int64_t(size) > n) break;
      header = body + size + (size & 1);
      if (header + 8 > n) break;
    }
  }
  if (!format || !data || data_offset + data_size > n) return false;
  pcm = b.mid(int(data_offset), int(data_size));
  return true;
}

bool WriteAviFile(const QString& path, const AviExportInputs& in, QString& error) {
  if (!in.video_selected || in.frame_times_ms.isEmpty() || in.frames.isEmpty()) {
    error = QStringLiteral("Select a video stream first.");
    return false;
  }
  if (!in.video_is_mjpeg) {
    error = QStringLiteral(
        "Only MJPEG video can be muxed into an AVI (an H.264 stream can be exported from the Video tab as a .h264 file "
        "instead).");
    return false;
  }
  QImage first;
  if (!first.loadFromData(in.frames.first())) {
    error = QStringLiteral("The first video frame could not be decoded as a JPEG image.");
    return false;
  }
  const uint32_t W = uint32_t(first.width()), H = uint32_t(first.height());

  const int n = in.frame_times_ms.size();
  double fps = 15;
  const int64_t span = in.frame_times_ms.last() - in.frame_times_ms.first();
  if (n >= 2 && span > 0) fps = double(n - 1) * 1000.0 / double(span);
  fps = std::clamp(fps, 1.0, 120.0);
  const uint32_t rv = uint32_t(fps * 1000 + 0.5);
  const double period = 1000000.0 / rv;
  const int64_t slot_count = std::max<int64_t>(int64_t(double(in.total_ms) / period) + 1, 1);

  QByteArray audio;
  uint32_t R = 0, C = 0, B = 0;
  if (in.audio_selected) {
    R = uint32_t(std::max(in.rate, 0));
    C = uint32_t(std::max(in.channels, 1));
    B = C * uint32_t(std::max((in.bits + 7) / 8, 1));
    const int64_t lead = int64_t(double(in.audio_start_ms) / 1000.0 * R) * B;
    if (lead > 0) audio = QByteArray(int(lead), 0);
    audio += in.pcm;
    const int64_t total = int64_t(double(in.total_ms) / 1000.0 * R) * B;
    if (audio.size() < total) audio += QByteArray(int(total - audio.size()), 0);
    audio.truncate(audio.size() - audio.size() % int(B));
  }
  const bool has_audio = !audio.isEmpty();

  // Which frame each slot shows; -1 for a black slot.
  QVector<int> shown(static_cast<int>(slot_count));
  bool any_black = false;
  for (int64_t i = 0; i < slot_count; ++i) {
    const int64_t s = int64_t(double(i) * period);
    if ((s < in.video_start_ms && in.video_start_ms > in.frame_interval_ms) || s >= in.video_end_ms) {
      shown[int(i)] = -1;
      any_black = true;
      continue;
    }
    const auto it = std::upper_bound(in.frame_times_ms.begin(), in.frame_times_ms.end(), s);
    shown[int(i)] = it == in.frame_times_ms.begin() ? 0 : int(it - in.frame_times_ms.begin()) - 1;
  }
  QByteArray black;
  if (any_black) {
    QImage image(int(W), int(H), QImage::Format_RGB32);
    image.fill(Qt::black);
    QBuffer buffer(&black);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    if (black.isEmpty()) {
      error = QStringLiteral("Could not encode the black fill frame (JPEG support unavailable).");
      return false;
    }
  }
  auto video_chunk = [&](int64_t i) -> const QByteArray& {
    const int f = shown[int(i)];
    return f < 0 ? black : in.frames[std::min(f, in.frames.size() - 1)];
  };
  auto audio_cut = [&](int64_t i) -> int64_t {
    if (i == slot_count - 1) return audio.size();
    return std::clamp<int64_t>(int64_t(double(i + 1) * period / 1000.0 * R) * B, 0, audio.size());
  };
  uint64_t largest = 0, movie = 0;
  for (int64_t i = 0; i < slot_count; ++i) {
    const uint64_t v = uint64_t(video_chunk(i).size());
    largest = std::max(largest, v);
    movie += 8 + v + (v & 1);
    if (has_audio) {
      const uint64_t a = uint64_t(audio_cut(i) - (i == 0 ? 0 : audio_cut(i - 1)));
      movie += 8 + a + (a & 1);
    }
  }
  const uint64_t chunks = has_audio ? 2 * uint64_t(slot_count) : uint64_t(slot_count);
  const uint32_t header_list = has_audio ? 294 : 192;
  const uint64_t riff = header_list + movie + 16 * chunks + 32;
  if (riff > kMaxRiffSize) {
    error = QStringLiteral("The combined file would exceed the 4 GB limit of a plain AVI.");
    return false;
  }

  QByteArray head;
  PutId(head, "RIFF");
  Put32(head, uint32_t(riff));
  PutId(head, "AVI ");
  PutId(head, "LIST");
  Put32(head, header_list);
  PutId(head, "hdrl");
  PutId(head, "avih");
  Put32(head, 56);
  Put32(head, uint32_t(1000000000ull / rv));
  Put32(head, uint32_t(double(largest) * fps + (has_audio ? double(B) * R : 0)));
  Put32(head, 0);
  Put32(head, 0x10);
  Put32(head, uint32_t(slot_count));
  Put32(head, 0);
  Put32(head, has_audio ? 2 : 1);
  Put32(head, uint32_t(largest));
  Put32(head, W);
  Put32(head, H);
  head.append(QByteArray(16, 0));
  PutId(head, "LIST");
  Put32(head, 116);
  PutId(head, "strl");
  PutId(head, "strh");
  Put32(head, 56);
  PutId(head, "vids");
  PutId(head, "MJPG");
  Put32(head, 0);
  Put16(head, 0);
  Put16(head, 0);
  Put32(head, 0);
  Put32(head, 1000);
  Put32(head, rv);
  Put32(head, 0);
  Put32(head, uint32_t(slot_count));
  Put32(head, uint32_t(largest));
  Put32(head, 0xFFFFFFFFu);
  Put32(head, 0);
  Put16(head, 0);
  Put16(head, 0);
  Put16(head, W);
  Put16(head, H);
  PutId(head, "strf");
  Put32(head, 40);
  Put32(head, 40);
  Put32(head, W);
  Put32(head, H);
  Put16(head, 1);
  Put16(head, 24);
  PutId(head, "MJPG");
  Put32(head, W * H * 3);
  head.append(QByteArray(16, 0));
  if (has_audio) {
    PutId(head, "LIST");
    Put32(head, 94);
    PutId(head, "strl");
    PutId(head, "strh");
    Put32(head, 56);
    PutId(head, "auds");
    Put32(head, 0);
    Put32(head, 0);
    Put16(head, 0);
    Put16(head, 0);
    Put32(head, 0);
    Put32(head, B);
    Put32(head, B * R);
    Put32(head, 0);
    Put32(head, uint32_t(audio.size() / int(B)));
    Put32(head, B * R / 2);
    Put32(head, 0xFFFFFFFFu);
    Put32(head, B);
    head.append(QByteArray(8, 0));
    PutId(head, "strf");
    Put32(head, 18);
    Put16(head, 1);
    Put16(head, C);
    Put32(head, R);
    Put32(head, B * R);
    Put16(head, B);
    Put16(head, uint32_t(in.bits));
    Put16(head, 0);
  }
  PutId(head, "LIST");
  Put32(head, uint32_t(movie + 4));
  PutId(head, "movi");

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    error = QStringLiteral("Could not open the output file for writing.");
    return false;
  }
  bool ok = file.write(head) == head.size();
  QByteArray index;
  index.reserve(int(16 * chunks));
  uint32_t offset = 4;
  auto write_chunk = [&](const char* id, const QByteArray& bytes, int64_t begin, int64_t size) {
    QByteArray chunk_head;
    PutId(chunk_head, id);
    Put32(chunk_head, uint32_t(size));
    ok = ok && file.write(chunk_head) == 8 && file.write(bytes.constData() + begin, size) == size;
    if (ok && (size & 1)) ok = file.write("\0", 1) == 1;
    PutId(index, id);
    Put32(index, 0x10);
    Put32(index, offset);
    Put32(index, uint32_t(size));
    offset += uint32_t(8 + size + (size & 1));
  };
  for (int64_t i = 0; i < slot_count && ok; ++i) {
    const QByteArray& v = video_chunk(i);
    write_chunk("00dc", v, 0, v.size());
    if (has_audio) {
      const int64_t begin = i == 0 ? 0 : audio_cut(i - 1);
      write_chunk("01wb", audio, begin, audio_cut(i) - begin);
    }
  }
  if (ok) {
    QByteArray idx;
    PutId(idx, "idx1");
    Put32(idx, uint32_t(index.size()));
    ok = file.write(idx) == 8 && file.write(index) == index.size() && file.flush();
  }
  file.close();
  if (!ok || file.error() != QFileDevice::NoError) {
    file.remove();
    error = QStringLiteral("Failed to write the output file.");
    return false;
  }
  return true;
}
