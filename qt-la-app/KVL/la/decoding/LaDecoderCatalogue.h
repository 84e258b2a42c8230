#pragma once

#include "la/waveform/DecoderCatalogue.h"

#include <QString>

// The waveform area's decoder catalogue from the decoder host's plug-in
// discovery: the registry's plug-in names, display names and library paths
// (scanned first when the registry is empty), and a factory that binds a
// row to a real decoder (LaWaveformDecoder). The catalogue is a copy: after
// a rescan, hand a fresh one to the areas.
DecoderCatalogue MakeDecoderCatalogue();

// The same after a scan of the given plug-in folder with the given cache
// file (tests, tools).
DecoderCatalogue ScanDecoderCatalogue(const QString& pluginFolder, const QString& cacheFile);
