#pragma once

#include <QString>
#include <QStringList>

// The dialogs' memory of what the user chose last, kept in RecentFile.zqr of
// the document folder: named lists (categories) of at most 20 entries, most
// recent first, stored as C + "Count" and C + "#1" .. C + "#n", and a few
// plain int keys (display modes). Without a document folder nothing is read
// or written.

constexpr int kMaxRecentListEntries = 20;
// The protocol picker's list of decoder names; the other lists hold paths.
constexpr const char* kProtocolDecodeCategory = "ProtocolDecode";

// Path of RecentFile.zqr; empty when there is no document folder.
QString RecentListFilePath();

// True when the stored count is not 0. Entries come back normalised; missing
// ones as empty texts. Without a usable file the list is left as it was.
bool ReadRecentList(const QString& category, QStringList& list);
// Protocol names as stored, empty entries skipped; true when any remain.
bool ReadRecentProtocolList(const QString& category, QStringList& list);
// Puts item first; an entry equal to it ignoring letter case goes away.
bool AddRecentListItem(const QString& category, const QString& item);
// Replaces the category with the first 20 entries of list.
bool WriteRecentList(const QString& category, const QStringList& list);
int ReadPickerMode(const QString& key, int defaultValue);
bool WritePickerMode(const QString& key, int value);
