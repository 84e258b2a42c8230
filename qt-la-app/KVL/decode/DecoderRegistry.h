#pragma once

#include <QString>
#include <QStringList>

#include "DecoderPluginApi.h"

class cEnvFile;

// The process-wide list of decoder plug-ins: three parallel lists (plug-in
// names, display names, library paths) sorted by display name, rebuilt by
// every scan. Indices last only until the next scan: callers keep names.
//
// A scan reads the libraries of the plug-in folder ("plugin/x64/" under the
// current directory, else under the program's directory) and remembers per
// file its size, time and the two names in the cache DecodeEnv.zqr of the
// working directory, so that a library is loaded only when it is new or has
// changed. A file that does not load or does not answer its name is left
// out (and tried again by the next scan), with a log line.
//
// Scans and lookups run on the GUI thread; DisplayNameForDecoder may also be
// called from a worker, never during a scan.

const QStringList& DecoderNames();
const QStringList& DecoderDisplayNames();
const QStringList& DecoderPaths();

// Rebuilds the registry and rewrites the cache in the working directory.
void ScanDecoderPlugins(cEnvFile& cache);
// The same with the cache file and plug-in folder given.
void ScanDecoderPluginsIn(cEnvFile& cache, const QString& cacheFile, const QString& pluginFolder);
// "plugin/x64/" under the program's directory, with a trailing "/".
QString DecoderPluginFolder();
// Tests that host plug-ins built elsewhere name their folder (with a
// trailing "/"); empty: the program's own.
void SetDecoderPluginFolder(const QString& folder);
void ClearDecoderRegistry();

// First index by plug-in name, then by display name, without regard to
// case; -1. Scans first when the registry is empty.
int FindDecoderIndex(const QString& name);
QString DisplayNameForDecoder(const QString& name);
// Path by exact plug-in name, then exact display name; never scans.
QString FindDecoderPath(const QString& name);

// Short-lived loads of one library.
QString ReadPluginName(const QString& path);
QString ReadDisplayName(const QString& path);
int PluginChannelCount(const QString& path);
bool QuickSetupForDecoder(const QString& decoderName, PluginQuickSetInfo* out);
