#pragma once

#include "ethernet/media/AvtpMediaStream.h"

#include <QByteArray>
#include <QVector>

#include <cstdint>

// The audio conversions of the media export: the format an AAF stream is
// played and written in, its big-endian samples as little-endian PCM, the
// per-channel view of the waveform, channel isolation and resampling.
// Pure functions, safe on any thread.

struct AvtpAudioFormat {
  int32_t rate = 0;
  int32_t channels = 0;
  int32_t bits = 0;
  // Samples are IEEE floats that the conversions turn into 32-bit integers.
  bool float_samples = false;

  int32_t bytes_per_sample() const { return (bits + 7) / 8 > 1 ? (bits + 7) / 8 : 1; }
};

// AAF's FLOAT_32BIT format code.
constexpr uint8_t kAafFormatFloat32 = 1;

// With `manual` null the stream's own header decides (16-bit mono at 48 kHz
// where it says nothing usable); otherwise `manual` is taken as given.
AvtpAudioFormat ResolveAudioFormat(const AvtpMediaStream& stream, const AvtpAudioFormat* manual);

// Little-endian PCM of the whole stream in `format`: the payload cut to whole
// samples, every sample's bytes reversed; float samples become int32.
QByteArray StreamPcm(const AvtpMediaStream& stream, const AvtpAudioFormat& format);

// One vector per channel holding the top 16 bits of every sample.
QVector<QVector<int16_t>> SplitChannels(const AvtpMediaStream& stream, const AvtpAudioFormat& format);

// PCM in which every channel but `channel` is silent; a copy when there is
// nothing to isolate.
QByteArray IsolateChannel(const QByteArray& pcm, int32_t channels, int32_t bytes_per_sample, int32_t channel);

// Linear resampling of 16-bit PCM; the input unchanged when the rates match
// or an argument is unusable.
QByteArray ResamplePcm16(const QByteArray& pcm, int32_t channels, int32_t from_rate, int32_t to_rate);

// A big-endian IEEE float as a 32-bit signed integer (scaled by 2^31,
// clipped; NaN is silence).
int32_t FloatSampleToInt32(uint32_t big_endian_bits);
