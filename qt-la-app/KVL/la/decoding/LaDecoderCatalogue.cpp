#include "la/decoding/LaDecoderCatalogue.h"

#include "decode/DecoderRegistry.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "core/cEnvFile.h"

namespace {

DecoderCatalogue FromRegistry() {
  DecoderCatalogue catalogue;
  catalogue.pluginNames = DecoderNames();
  catalogue.displayNames = DecoderDisplayNames();
  catalogue.libraryPaths = DecoderPaths();
  catalogue.createHandler = []() -> WaveformDecoder* { return new LaWaveformDecoder; };
  catalogue.channelCount = [](const QString& path) { return PluginChannelCount(path); };
  return catalogue;
}

}  // namespace

DecoderCatalogue MakeDecoderCatalogue() {
  if (DecoderNames().isEmpty()) {
    cEnvFile cache;
    ScanDecoderPlugins(cache);
  }
  return FromRegistry();
}

DecoderCatalogue ScanDecoderCatalogue(const QString& pluginFolder, const QString& cacheFile) {
  cEnvFile cache;
  ScanDecoderPluginsIn(cache, cacheFile, pluginFolder);
  return FromRegistry();
}
