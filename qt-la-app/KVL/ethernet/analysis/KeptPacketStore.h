#pragma once

#include "ethernet/dissect/EthernetReportPacket.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

// The kept-packets store of the Ethernet report: a folder holding
// "index.json" and JSON part files of at most about 32 MiB each, written to
// a temporary sibling and swapped in whole, so that reopening the report for
// the same capture reads the packets back instead of collecting them again.
// Save and load run on the analysis job's thread and stop between parts when
// `cancel` is set or the application is shutting down.

// A part is closed once its text reaches this size.
constexpr int kPacketPartBytes = 32 * 1024 * 1024;
// Store files above this size are refused when read.
constexpr qint64 kPacketStoreFileLimit = 64 * 1024 * 1024;

using PacketLoadProgress = std::function<void(qint64 loaded, qint64 expected)>;

// The store folder under `base` (the per-user cache folder when empty).
// Creates its parent "EthernetReport_tmp" and removes left-over temporary
// folders of saves that never completed. Empty when the parent cannot be
// made safely (it is a link, or not a folder).
QString PreparePacketStoreFolder(const QString& base);

bool SaveKeptPackets(const QString& folder, const QString& key, const EthernetReportPacketList& packets,
                     const std::atomic<int32_t>* cancel);
bool LoadKeptPackets(const QString& folder, const QString& key, EthernetReportPacketList& packets,
                     const PacketLoadProgress& progress, const std::atomic<int32_t>* cancel);
QString ReadPacketStoreKey(const QString& folder);
QJsonObject ReadPacketStoreJson(const QString& path);
QString PacketPartFileName(int number);
QByteArray JsonQuote(const QString& text);
