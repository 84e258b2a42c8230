#pragma once

#include "ethernet/media/AvtpMediaStream.h"

#include <QString>
#include <QVector>

#include <functional>

// Builds the list of AVTP media streams (AAF audio, CVF video) of a capture,
// in order of first appearance; the packets are sorted by time in place
// (equal times keep their order). `progress` (done, total) is called every
// 2000 packets.
QVector<AvtpMediaStream> ScanAvtpStreams(QVector<EthernetMediaPacket>& packets,
                                         const std::function<void(int, int)>& progress = nullptr);

// The folder for the cache and the temporary media files: "EthernetMediaExport_tmp"
// in the working directory or, without one, in a private per-user folder
// (0700) of the system's temporary folder. Empty when no safe folder could
// be made.
QString MediaTempFolder(const QString& working_directory);

// The stream cache that keeps the last scan across openings of the media
// export: its file in the working directory, or in a private per-user
// folder when there is none. Empty when no safe folder could be made.
QString StreamCachePath(const QString& working_directory);
bool WriteStreamCache(const QString& path, const QVector<AvtpMediaStream>& streams);
// Replaces `streams` only when the whole file reads back; a foreign file,
// another version, a cut file or counts larger than the file load nothing.
bool ReadStreamCache(const QString& path, QVector<AvtpMediaStream>& streams);
