#pragma once

#include <QString>
#include <QStringList>

// Named lists of what the user chose last (at most 20 entries, most recent
// first) and a few plain display modes, kept in RecentFile.zqr of the
// document folder. Without a document folder nothing is read or written:
// readers give false or the default, writers false.

constexpr int kMaxRecentListEntries = 20;

// The entries of category as stored, empty ones skipped; true when any.
bool ReadRecentProtocolList(const QString& category, QStringList& list);
// Writes the whole list (its first 20 entries).
bool WriteRecentList(const QString& category, const QStringList& list);
int ReadPickerMode(const QString& key, int defaultValue);
bool WritePickerMode(const QString& key, int value);
