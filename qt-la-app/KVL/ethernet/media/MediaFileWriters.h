#pragma once

#include "ethernet/media/AvtpMediaStream.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>

// The media export's files: a video stream's raw elementary stream, PCM WAV
// and an AVI of one MJPEG stream with optional audio on a common timeline.
// Every file's sizes are known before the first byte is written (one
// forward pass); all numbers are little-endian.

bool WriteRawStreamFile(const AvtpMediaStream& stream, const QString& path);

void AppendWavHeader(QByteArray& bytes, int32_t rate, int32_t channels, int32_t bits, uint32_t data_size);
// Little-endian PCM as a WAV file; data a WAV header cannot describe
// (more than 4 GiB) is refused before anything is written.
bool WriteWavFile(const QString& path, const QByteArray& pcm, int32_t rate, int32_t channels, int32_t bits);
bool ReadWavFile(const QString& path, QByteArray& pcm, int32_t& rate, int32_t& channels, int32_t& bits);

// What the synchronized export gathers: the MJPEG stream's frames, the sync
// timeline (ms from the earlier stream's start) and, optionally, audio.
struct AviExportInputs {
  bool video_selected = false;
  bool video_is_mjpeg = false;
  QVector<QByteArray> frames;
  QVector<int64_t> frame_times_ms;
  int64_t video_start_ms = 0;
  int64_t video_end_ms = 0;
  int64_t frame_interval_ms = 0;
  int64_t total_ms = 0;
  bool audio_selected = false;
  QByteArray pcm;  // little-endian
  int32_t rate = 0;
  int32_t channels = 0;
  int32_t bits = 0;
  int64_t audio_start_ms = 0;
};

// False with the message for the user in `error`; a partly written file is
// deleted.
bool WriteAviFile(const QString& path, const AviExportInputs& inputs, QString& error);
