#include "ethernet/media/AvtpStreamScan.h"

#include "ethernet/dissect/EthFrameInfo.h"
#include "ethernet/media/H264FrameAssembler.h"
#include "ethernet/media/MjpegFrameAssembler.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace {

constexpr int32_t kCacheMagic = 0x41565443;  // "AVTC"
constexpr int16_t kCacheVersion = 5;
constexpr int kProgressEvery = 2000;

// Appends a complete frame unless the stream would pass its size limit;
// then the frame counts as dropped.
void AppendFrame(AvtpMediaStream& s, const QByteArray& frame, int64_t time_ps) {
  if (int64_t(s.payload.size()) + frame.size() > AvtpMediaStream::kMaxPayload) {
    ++s.dropped_frames;
    return;
  }
  s.frame_offsets.push_back(s.payload.size());
  s.frame_times_ps.push_back(time_ps);
  s.payload.append(frame);
}

}  // namespace

QString MediaTempFolder(const QString& working_directory) {
  QString base = working_directory;
  if (base.isEmpty()) {
    base = QDir::tempPath() + QStringLiteral("/qrx-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(base).constData(), 0700);
    struct stat info;
    if (::lstat(QFile::encodeName(base).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
      return QString();
  }
  const QString folder = QDir(base).filePath(QStringLiteral("EthernetMediaExport_tmp"));
  QDir().mkpath(folder);
  const QFileInfo info(folder);
  if (info.isSymLink() || !info.isDir()) return QString();
  return folder;
}

QVector<AvtpMediaStream> ScanAvtpStreams(QVector<EthernetMediaPacket>& packets,
                                         const std::function<void(int, int)>& progress) {
  std::stable_sort(
      packets.begin(), packets.end(),
      [](const EthernetMediaPacket& a, const EthernetMediaPacket& b) { return a.time_ps < b.time_ps; });
  QVector<AvtpMediaStream> streams;
  std::map<uint64_t, int> audio, video;
  std::map<int, MjpegFrameAssembler> mjpeg;
  std::map<int, H264FrameAssembler> h264;
  EthFrameInfo f;
  for (int n = 0; n < packets.size(); ++n) {
    if (n % kProgressEvery == 0 && progress) progress(n, packets.size());
    const EthernetMediaPacket& packet = packets[n];
    f.Decode(packet.dst, packet.src, packet.ethertype, packet.data);
    if (!f.has_avtp || !f.avtp.sv) continue;
    if (f.has_aaf) {
      auto it = audio.find(f.avtp.stream_id);
      if (it == audio.end()) {
        AvtpMediaStream s;
        s.stream_id = f.avtp.stream_id;
        s.audio = true;
        s.aaf_format = f.aaf.format;
        s.aaf_nsr = f.aaf.nsr;
        s.aaf_channels = f.aaf.channels_per_frame;
        s.aaf_bit_depth = f.aaf.bit_depth;
        s.aaf_stream_data_length = f.aaf.stream_data_length;
        streams.push_back(s);
        it = audio.emplace(f.avtp.stream_id, streams.size() - 1).first;
      }
      AvtpMediaStream& s = streams[it->second];
      if (s.packet_count == 0) s.first_packet_time_ps = packet.time_ps;
      // Audio ends where the stream's size limit is reached.
      if (int64_t(s.payload.size()) + f.avtp_payload.size() <= AvtpMediaStream::kMaxPayload)
        s.payload.append(f.avtp_payload);
      ++s.packet_count;
    } else if (f.has_cvf) {
      auto it = video.find(f.avtp.stream_id);
      if (it == video.end()) {
        AvtpMediaStream s;
        s.stream_id = f.avtp.stream_id;
        s.cvf_format = f.cvf.format;
        s.cvf_format_subtype = f.cvf.format_subtype;
        s.cvf_marker = f.cvf.marker;
        s.cvf_stream_data_length = f.cvf.stream_data_length;
        streams.push_back(s);
        it = video.emplace(f.avtp.stream_id, streams.size() - 1).first;
      }
      const int index = it->second;
      AvtpMediaStream& s = streams[index];
      if (s.packet_count == 0) s.first_packet_time_ps = packet.time_ps;
      ++s.packet_count;
      QByteArray frame;
      bool complete = false;
      if (s.cvf_format_subtype == 0) {
        complete = mjpeg[index].Push(f.avtp_payload, f.cvf.marker, frame, s.dropped_frames);
      } else if (s.cvf_format_subtype == 1) {
        complete = h264[index].Push(f.avtp_payload, f.cvf.marker, f.avtp.sequence, frame, s.dropped_frames);
      } else {
        frame = f.avtp_payload;
        complete = true;
      }
      if (complete) AppendFrame(s, frame, packet.time_ps);
    }
  }
  for (auto& [index, assembler] : mjpeg)
    if (assembler.in_frame()) ++streams[index].dropped_frames;
  for (auto& [index, assembler] : h264)
    if (assembler.holds_partial()) ++streams[index].dropped_frames;
  return streams;
}

QString StreamCachePath(const QString& working_directory) {
  const QString folder = MediaTempFolder(working_directory);
  return folder.isEmpty() ? QString() : folder + QStringLiteral("/stream_cache.bin");
}

bool WriteStreamCache(const QString& path, const QVector<AvtpMediaStream>& streams) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QDataStream out(&file);
  out.setVersion(QDataStream::Qt_5_4);
  out << kCacheMagic << kCacheVersion << int32_t(streams.size());
  for (const AvtpMediaStream& s : streams) {
    out << quint64(s.stream_id) << s.audio << quint8(s.aaf_format) << quint8(s.aaf_nsr)
        << quint16(s.aaf_channels) << quint8(s.aaf_bit_depth) << quint16(s.aaf_stream_data_length)
        << quint8(s.cvf_format) << quint8(s.cvf_format_subtype) << s.cvf_marker
        << quint16(s.cvf_stream_data_length) << qint32(s.packet_count) << qint32(s.dropped_frames)
        << s.payload << quint32(s.frame_offsets.size());
    for (int32_t offset : s.frame_offsets) out << qint32(offset);
    out << quint32(s.frame_times_ps.size());
    for (int64_t t : s.frame_times_ps) out << qint64(t);
    out << qint64(s.first_packet_time_ps);
  }
  return out.status() == QDataStream::Ok && file.flush();
}

bool ReadStreamCache(const QString& path, QVector<AvtpMediaStream>& streams) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return false;
  const qint64 size = file.size();
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_5_4);
  int32_t magic = 0, count = 0;
  int16_t version = 0;
  in >> magic >> version;
  if (in.status() != QDataStream::Ok || magic != kCacheMagic || version != kCacheVersion) return false;
  in >> count;
  // An entry takes at least 53 bytes: a count beyond what the file holds is
  // refused before anything is reserved.
  if (in.status() != QDataStream::Ok || count < 0 || int64_t(count) * 53 > size - 10) return false;
  QVector<AvtpMediaStream> loaded;
  for (int i = 0; i < count; ++i) {
    AvtpMediaStream s;
    quint64 id = 0;
    quint8 aaf_format = 0, nsr = 0, depth = 0, cvf_format = 0, subtype = 0;
    quint16 channels = 0, aaf_length = 0, cvf_length = 0;
    qint32 packets = 0, dropped = 0;
    qint64 first = 0;
    quint32 length = 0;
    in >> id >> s.audio >> aaf_format >> nsr >> channels >> depth >> aaf_length >> cvf_format >> subtype >>
        s.cvf_marker >> cvf_length >> packets >> dropped;
    // Each count is bounded by the bytes left before it is used.
    const qint64 left = size - file.pos();
    in >> length;
    if (in.status() != QDataStream::Ok || (length != 0xFFFFFFFFu && qint64(length) > left)) return false;
    if (length != 0xFFFFFFFFu) {
      s.payload.resize(int(length));
      if (in.readRawData(s.payload.data(), int(length)) != int(length)) return false;
    }
    quint32 frames = 0;
    in >> frames;
    if (in.status() != QDataStream::Ok || qint64(frames) * 4 > size - file.pos()) return false;
    s.frame_offsets.resize(int(frames));
    for (quint32 k = 0; k < frames; ++k) {
      qint32 offset = 0;
      in >> offset;
      s.frame_offsets[int(k)] = offset;
    }
    in >> frames;
    if (in.status() != QDataStream::Ok || qint64(frames) * 8 > size - file.pos()) return false;
    s.frame_times_ps.resize(int(frames));
    for (quint32 k = 0; k < frames; ++k) {
      qint64 t = 0;
      in >> t;
      s.frame_times_ps[int(k)] = t;
    }
    in >> first;
    if (in.status() != QDataStream::Ok) return false;
    s.stream_id = id;
    s.aaf_format = aaf_format;
    s.aaf_nsr = nsr;
    s.aaf_channels = channels;
    s.aaf_bit_depth = depth;
    s.aaf_stream_data_length = aaf_length;
    s.cvf_format = cvf_format;
    s.cvf_format_subtype = subtype;
    s.cvf_stream_data_length = cvf_length;
    s.packet_count = packets;
    s.dropped_frames = dropped;
    s.first_packet_time_ps = first;
    loaded.push_back(s);
  }
  streams = loaded;
  return true;
}
