// Definite-length blocks, sample buffers and sample normalisation of the
// generic SCPI device.
#include <cstring>
#include <limits>

#include "dso/link/ScpiDsoDevice.h"

namespace {
constexpr int kDrainChunk = 4096;
// One transport read is an int; large blocks come in pieces of this size.
constexpr int64_t kLargestRead = 1 << 30;
}  // namespace

int64_t ScpiDsoDevice::blockFailed(const QString& reason) {
  Note(QString(
           "block read failed (%1) - clearing the session so the next channel is not handed the remains of "
           "this one")
           .arg(reason));
  if (transport_) transport_->Resync();
  return -1;
}

int64_t ScpiDsoDevice::ReadBlock(uint8_t* buffer, int64_t capacity, int64_t& declaredLength, int maxPreamble,
                                 QByteArray* preamble) {
  declaredLength = 0;
  if (preamble) preamble->clear();
  if (!transport_ || !buffer || capacity < 1) return -1;
  int strayBytes = 0;
  char byte = 0;
  for (;;) {
    if (transport_->ReadRaw(&byte, 1) < 1) return blockFailed("no reply");
    if (byte == '#') break;
    if (preamble) preamble->append(byte);
    if (++strayBytes > maxPreamble) return blockFailed("no '#' in the first bytes of the reply");
  }
  if (transport_->ReadRaw(&byte, 1) < 1) return blockFailed("truncated after '#'");
  if (byte < '1' || byte > '9') return blockFailed("the digit after '#' is not 1..9");
  const int digits = byte - '0';
  char lengthField[10] = {};
  int got = 0;
  while (got < digits) {
    const int n = transport_->ReadRaw(lengthField + got, digits - got);
    if (n < 1) break;
    got += n;
  }
  if (got < digits) return blockFailed("truncated inside the length field");
  int64_t declared = 0;
  for (int i = 0; i < digits; ++i) {
    if (lengthField[i] < '0' || lengthField[i] > '9') {
      declared = 0;
      break;
    }
    declared = declared * 10 + (lengthField[i] - '0');
  }
  if (declared < 1) return blockFailed("the block declares no data");
  declaredLength = declared;
  const int64_t wanted = qMin(declared, capacity);
  int64_t stored = 0;
  while (stored < wanted) {
    const int n = transport_->ReadRaw(reinterpret_cast<char*>(buffer + stored),
                                      static_cast<int>(qMin(wanted - stored, kLargestRead)));
    if (n < 1) break;
    stored += n;
  }
  if (stored == wanted) {
    if (declared > capacity) DrainBytes(declared - capacity);
  } else {
    transport_->Resync();
    Note(QString("block short by %1 bytes - session cleared").arg(wanted - stored));
  }
  const int previous = transport_->SetTimeout(200);
  DrainBytes(1);
  if (previous > 0) transport_->SetTimeout(previous);
  return stored;
}

void ScpiDsoDevice::DrainBytes(int64_t count) {
  if (!transport_) return;
  char scratch[kDrainChunk];
  while (count > 0) {
    const int n = transport_->ReadRaw(scratch, static_cast<int>(qMin<int64_t>(count, kDrainChunk)));
    if (n < 1) break;
    count -= n;
  }
}

uint8_t* ScpiDsoDevice::ChannelBuffer(int index, int size) {
  if (index < 0 || index >= 12 || size < 1) return nullptr;
  if (channelBufferSizes_[index] < size) {
    delete[] channelBuffers_[index];
    channelBuffers_[index] = new uint8_t[static_cast<size_t>(size)];
    channelBufferSizes_[index] = size;
  }
  std::memset(channelBuffers_[index], 0, static_cast<size_t>(channelBufferSizes_[index]));
  return channelBuffers_[index];
}

void ScpiDsoDevice::NormalizeSamples(uint8_t* bytes, int64_t length, bool instrumentSigned) {
  if (!bytes || length <= 0) return;
  const bool isSigned = forcedSampleFormat_ == 2 ? true : forcedSampleFormat_ == 1 ? false : instrumentSigned;
  if (!sampleFormatNoted_) {
    Note(QString("samples treated as %1 (%2)")
             .arg(isSigned ? "signed" : "unsigned",
                  forcedSampleFormat_ != 0 ? "forced" : "from the instrument"));
    sampleFormatNoted_ = true;
  }
  if (!isSigned) return;
  // Two's complement to offset binary: flipping the top bit adds 128
  // modulo 256.
  for (int64_t i = 0; i < length; ++i) bytes[i] ^= 0x80;
}
