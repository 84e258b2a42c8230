#include "VisaLink.h"

#include <algorithm>

#include <cstring>

#include "VisaSerialLink.h"
#include "VisaTcpLink.h"
#include "zqplatform/Sleep.h"

namespace {
constexpr size_t kInputChunk = 64 * 1024;
}

std::unique_ptr<VisaLink> VisaLink::Open(const VisaEndpoint& endpoint, int openTimeoutMs, ViStatus* status) {
  std::unique_ptr<VisaLink> link;
  if (endpoint.kind == VisaEndpoint::Tcp)
    link = VisaTcpLink::Connect(endpoint.host, endpoint.port, openTimeoutMs, status);
  else if (endpoint.kind == VisaEndpoint::Serial)
    link = VisaSerialLink::OpenLine(endpoint.path, endpoint.baud, status);
  else
    *status = VI_ERROR_RSRC_NFOUND;
  if (link) link->endAsLineFeed_ = endpoint.endAsLineFeed;
  return link;
}

ViStatus VisaLink::Write(const ViByte* data, ViUInt32 count, ViUInt32* written, int timeoutMs) {
  if (endAsLineFeed_ && count > 0 && data[count - 1] != '\n') {
    std::vector<ViByte> ended(data, data + count);
    ended.push_back('\n');
    const int put = Send(ended.data(), static_cast<int>(ended.size()), timeoutMs);
    if (written) *written = put > 0 ? std::min<ViUInt32>(static_cast<ViUInt32>(put), count) : 0;
    if (put < 0) return VI_ERROR_CONN_LOST;
    return static_cast<size_t>(put) == ended.size() ? VI_SUCCESS : VI_ERROR_TMO;
  }
  const int put = Send(data, static_cast<int>(count), timeoutMs);
  if (written) *written = put > 0 ? static_cast<ViUInt32>(put) : 0;
  if (put < 0) return VI_ERROR_CONN_LOST;
  return static_cast<ViUInt32>(put) == count ? VI_SUCCESS : VI_ERROR_TMO;
}

ViStatus VisaLink::Read(ViByte* buffer, ViUInt32 count, ViUInt32* got, int timeoutMs, bool endAtTermChar,
                        ViByte termChar) {
  ViUInt32 stored = 0;
  ViStatus status = VI_SUCCESS_MAX_CNT;
  const uint64_t deadline = zqplatform::monotonicMs() + static_cast<uint64_t>(timeoutMs < 0 ? 0 : timeoutMs);
  while (stored < count) {
    if (inputStart_ < inputEnd_) {
      size_t take = std::min<size_t>(inputEnd_ - inputStart_, count - stored);
      bool ended = false;
      if (endAtTermChar) {
        const void* at = std::memchr(input_.data() + inputStart_, termChar, take);
        if (at) {
          take = static_cast<size_t>(static_cast<const ViByte*>(at) - (input_.data() + inputStart_)) + 1;
          ended = true;
        }
      }
      std::memcpy(buffer + stored, input_.data() + inputStart_, take);
      inputStart_ += take;
      stored += static_cast<ViUInt32>(take);
      if (ended) {
        status = VI_SUCCESS;
        break;
      }
      continue;
    }
    const uint64_t now = zqplatform::monotonicMs();
    const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
    if (input_.size() < kInputChunk) input_.resize(kInputChunk);
    inputStart_ = inputEnd_ = 0;
    const int n = ReceiveSome(input_.data(), static_cast<int>(input_.size()), left);
    if (n < 0) {
      status = VI_ERROR_CONN_LOST;
      break;
    }
    if (n == 0) {
      status = VI_ERROR_TMO;
      break;
    }
    inputEnd_ = static_cast<size_t>(n);
  }
  if (got) *got = stored;
  return status;
}

void VisaLink::Clear() {
  inputStart_ = inputEnd_ = 0;
  DiscardPending();
}
