#pragma once

#include <QString>
#include <QtGlobal>

class WfmDataStore;

// Where the software glitch filter keeps one store's blocks in the working
// directory's Temp folder: the captured sample bytes of each block (raw)
// and each filtered block with its time stamps. The names carry the
// process, the store (one per page) and the block, with separators, so
// that two pages of one process never share a file.
namespace SWFilterFiles {

// Samples per block: 1 MiB of sample bytes.
qint64 BlockSamples(int bytesPerSample);
QString RawBlockPath(const WfmDataStore* store, qint64 block);
QString FilteredBlockPath(const WfmDataStore* store, qint64 block);

}  // namespace SWFilterFiles
