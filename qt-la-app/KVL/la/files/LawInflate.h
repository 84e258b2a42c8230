#pragma once

#include <QByteArray>
#include <QtGlobal>

// The zlib streams of legacy LAW files. Each inflates into a buffer of
// exactly the size the file states, zero-filled first; a stream found
// corrupt part-way keeps the bytes it produced. Stated sizes are bounded
// by what the compressed bytes can produce, so a damaged size field cannot
// ask for gigabytes.
namespace LawInflate {

// Largest output zlib can produce from n compressed bytes (its ratio limit
// is about 1032:1), with room for the stream's own framing.
qint64 MaxInflatedSize(qint64 compressedBytes);

// The stated-size buffer, or an empty array when size is not above 0, is
// beyond MaxInflatedSize or the inflater cannot start.
QByteArray Exact(const char* data, qint64 length, qint64 size);

// The chunked form: "DFNT", one byte, then chunks of int32 inflated size,
// int32 compressed size and the stream, until the running total reaches
// blockSize. False when a chunk size is not positive, a chunk runs past the
// block, or an inflated size is out of bounds; *out holds the joined
// chunks on success.
bool Chunked(const char* block, qint64 blockSize, QByteArray* out);

// True when the block starts with the chunked form's tag.
bool IsChunked(const char* block, qint64 blockSize);

}  // namespace LawInflate
