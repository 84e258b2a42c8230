#pragma once

#include <QStringList>

#include <functional>

class WaveformDecoder;

// The installed decoders as the waveform area sees them: parallel lists of
// plug-in names, display names and library paths, and the factory of the
// handlers that bind them to rows, and the number of channels a plug-in
// library decodes (0 when it cannot tell). The decoder host fills it after
// its scan.
struct DecoderCatalogue {
  QStringList pluginNames;
  QStringList displayNames;
  QStringList libraryPaths;
  std::function<WaveformDecoder*()> createHandler;
  std::function<int(const QString& libraryPath)> channelCount;

  bool IsEmpty() const { return displayNames.isEmpty() || libraryPaths.isEmpty(); }
  // Index by display name (plug-in name accepted too); -1 when not installed.
  int FindDecoderIndex(const QString& name) const {
    int i = displayNames.indexOf(name);
    return i >= 0 ? i : pluginNames.indexOf(name);
  }
};
