#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QString>

#include <cstdint>

class MediaAudioDevice;

// Makes `pcm` playable on `device`: 16-bit audio is resampled to 44.1 kHz
// (and to the device's nearest rate, mono doubled to stereo, when the
// device wants that); other depths are played unconverted in the device's
// nearest format. False with the message for the user in `error`.
bool PrepareAudioOutputFormat(MediaAudioDevice& device, QByteArray& pcm, int32_t& rate, int32_t& channels,
                              int32_t bits, QAudioFormat& format, QString& error);
