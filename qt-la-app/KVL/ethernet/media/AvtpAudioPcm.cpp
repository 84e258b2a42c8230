#include "ethernet/media/AvtpAudioPcm.h"

#include "ethernet/dissect/EthProtocolTexts.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

AvtpAudioFormat ResolveAudioFormat(const AvtpMediaStream& stream, const AvtpAudioFormat* manual) {
  if (manual) {
    AvtpAudioFormat f = *manual;
    f.float_samples = false;
    return f;
  }
  AvtpAudioFormat f;
  f.bits = stream.aaf_bit_depth ? stream.aaf_bit_depth : 16;
  f.channels = stream.aaf_channels ? stream.aaf_channels : 1;
  const int64_t rate = AafSampleRateOfCode(stream.aaf_nsr);
  f.rate = rate > 0 ? int32_t(rate) : 48000;
  // Float samples are 32 bits whatever the header's depth says; reading them
  // as integers would make noise of every consumer.
  if (stream.aaf_format == kAafFormatFloat32) {
    f.float_samples = true;
    f.bits = 32;
  }
  return f;
}

int32_t FloatSampleToInt32(uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  if (std::isnan(value)) return 0;
  const double scaled = double(value) * 2147483648.0;
  if (scaled >= 2147483647.0) return INT32_MAX;
  if (scaled <= -2147483648.0) return INT32_MIN;
  return int32_t(scaled);
}

QByteArray StreamPcm(const AvtpMediaStream& stream, const AvtpAudioFormat& format) {
  const int n = format.bytes_per_sample();
  const QByteArray& in = stream.payload;
  if (n == 1) return in;
  const int samples = in.size() / n;
  QByteArray out(samples * n, Qt::Uninitialized);
  const auto* src = reinterpret_cast<const uint8_t*>(in.constData());
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  if (format.float_samples && n == 4) {
    for (int i = 0; i < samples; ++i)
      qToLittleEndian<qint32>(FloatSampleToInt32(qFromBigEndian<quint32>(src + 4 * i)), dst + 4 * i);
    return out;
  }
  for (int i = 0; i < samples; ++i)
    for (int k = 0; k < n; ++k) dst[i * n + k] = src[i * n + n - 1 - k];
  return out;
}

QVector<QVector<int16_t>> SplitChannels(const AvtpMediaStream& stream, const AvtpAudioFormat& format) {
  const int c = std::max(1, int(format.channels));
  const int b = format.bytes_per_sample();
  const QByteArray& in = stream.payload;
  const int64_t frames = int64_t(in.size()) / (int64_t(c) * b);
  QVector<QVector<int16_t>> out(c);
  for (auto& channel : out) channel.resize(int(frames));
  const auto* src = reinterpret_cast<const uint8_t*>(in.constData());
  for (int64_t f = 0; f < frames; ++f) {
    for (int j = 0; j < c; ++j) {
      const uint8_t* s = src + (f * c + j) * b;
      int32_t value = 0;
      if (b >= 4) {
        const uint32_t raw = qFromBigEndian<quint32>(s);
        value = format.float_samples ? FloatSampleToInt32(raw) : int32_t(raw);
      } else if (b == 3) {
        value = int32_t((uint32_t(s[0]) << 24) | (uint32_t(s[1]) << 16) | (uint32_t(s[2]) << 8));
      } else if (b == 2) {
        value = int32_t((uint32_t(s[0]) << 24) | (uint32_t(s[1]) << 16));
      } else {
        value = int32_t(uint32_t(int32_t(s[0]) - 128) << 24);
      }
      out[j][int(f)] = int16_t(value >> 16);
    }
  }
  return out;
}

QByteArray IsolateChannel(const QByteArray& pcm, int32_t channels, int32_t bytes_per_sample,
                          int32_t channel) {
  QByteArray out = pcm;
  if (channels < 2 || channel < 0 || channel >= channels || bytes_per_sample < 1) return out;
  const int64_t frame = int64_t(channels) * bytes_per_sample;
  const int64_t frames = out.size() / frame;
  char* d = out.data();
  for (int64_t f = 0; f < frames; ++f)
    for (int j = 0; j < channels; ++j)
      if (j != channel)
        std::memset(d + f * frame + int64_t(j) * bytes_per_sample, 0, size_t(bytes_per_sample));
  return out;
}

QByteArray ResamplePcm16(const QByteArray& pcm, int32_t channels, int32_t from_rate, int32_t to_rate) {
  if (channels <= 0 || from_rate <= 0 || to_rate <= 0 || from_rate == to_rate) return pcm;
  const int64_t d = pcm.size() / (2 * int64_t(channels));
  const double ratio = double(from_rate) / double(to_rate);
  const int64_t e = int64_t(double(d) / ratio);
  if (d == 0 || e == 0) return pcm;
  QByteArray out(int(e * 2 * channels), Qt::Uninitialized);
  const auto* in = reinterpret_cast<const uint8_t*>(pcm.constData());
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  for (int64_t i = 0; i < e; ++i) {
    const double x = ratio * double(i);
    const int64_t f = std::min(int64_t(x), d - 1);
    const int64_t g = std::min(f + 1, d - 1);
    for (int ch = 0; ch < channels; ++ch) {
      const int a = qFromLittleEndian<qint16>(in + (f * channels + ch) * 2);
      const int b = qFromLittleEndian<qint16>(in + (g * channels + ch) * 2);
      const auto v = qint16(int64_t(double(b - a) * (x - double(f)) + a));
      qToLittleEndian<qint16>(v, dst + (i * channels + ch) * 2);
    }
  }
  return out;
}
