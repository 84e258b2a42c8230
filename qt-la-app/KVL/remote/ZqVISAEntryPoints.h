#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

// The core's entry points as the socket transports call them; each returns
// a status, 0 on success.
namespace ZqVISAEntry {
constexpr int SubmitCommand = 0;
constexpr int ReadReply = 1;
constexpr int WaitStatus = 2;
constexpr int SubmitJSON = 3;
constexpr int RequestJSON = 4;
}  // namespace ZqVISAEntry

// Id 0: hands over a command line (UTF-8) and receives the job id.
using ZqVISACommandEntry = std::function<uint32_t(uint32_t& jobId, const QByteArray& text)>;
// Id 3: hands over a JSON document under the given job id.
using ZqVISAJsonEntry = std::function<uint32_t(uint32_t jobId, const QByteArray& document)>;
