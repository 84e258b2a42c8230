// Channel activity of the converted capture and the POD connection mask.
#include <QReadLocker>
#include <QThread>

#include <cstring>

#include <vector>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"
#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"

void XRN_LaCapture::ComputeChannelActivity() {
  if (!store_) return;
  if (!store_->IsValid()) {
    QWriteLocker lock(&store_->lock);
    if (store_->timeStamps) store_->timeStamps->Clear();
    if (store_->samples) store_->samples->Clear();
    store_->lastTimeStamp = WfmDataStore::kNoTimeStamp;
  }
  // A logger import runs its own pass once the whole file is in the store.
  if (importingLog_) return;
  QReadLocker lock(&store_->lock);
  const qint64 count = store_->Count();
  if (count > 0) emit UpdateCaptureProgress(1.0, 2);
  activity_.Reset();
  if (count < ChannelActivityBuffer::kBlockRecords || repeatCapture_) return;
  activity_.sampleBits = store_->channelBits;
  const int width = store_->recordBytes;
  activity_.recordBytes = width;
  QByteArray orBytes(width, '\0');
  QByteArray andBytes(width, char(0xFF));
  std::vector<uchar> record(size_t(width), 0);
  auto fold = [&](qint64 i) {
    if (store_->ReadSample(i, record.data()) != 0) return;
    for (int k = 0; k < width; ++k) {
      orBytes[k] = char(uchar(orBytes[k]) | record[size_t(k)]);
      andBytes[k] = char(uchar(andBytes[k]) & record[size_t(k)]);
    }
  };
  fold(0);
  quint64 first = store_->TimeStampAt(0);
  for (qint64 h = 1; h < count; ++h) {
    if (h % ChannelActivityBuffer::kBlockRecords == 0) {
      activity_.AppendChunkSummary(first, orBytes, andBytes);
      orBytes.fill('\0');
      andBytes.fill(char(0xFF));
      first = store_->TimeStampAt(h);
    }
    fold(h);
  }
  activity_.AppendChunkSummary(first, orBytes, andBytes);
}

void XRN_LaCapture::UpdatePodConnectMask() {
  if (!HasPrimary() || (page_ && !page_->HasConnectedDevice())) {
    emit sig_UpdatePodConnectMask(~0ull, ~0ull);
    return;
  }
  const int perDevice = page_ ? page_->DeviceChannels() : 64;
  quint64 low = 0;
  quint64 high = 0;
  int base = 0;
  for (int i = 0; i < deviceCount_ && i < kMaxDevices; ++i) {
    const uint32_t slot = slots_[size_t(i)];
    if (slot != kNoSlot) {
      uchar pods[264] = {};
      DeviceApi::paGetInfo(int32_t(slot), zqlarun::kInfoPodInfoCached, pods);
      for (int p = 0; p < 4; ++p) {
        const qint16 id = qint16(pods[2 * p] | pods[2 * p + 1] << 8);
        if (id == 0) continue;
        uchar info[8 + 4 * 32] = {};
        const qint32 id32 = id;
        std::memcpy(info, &id32, 4);
        DeviceApi::paGetInfo(int32_t(slot), zqlarun::kInfoPodKind, info);
        qint32 podKind = 0;
        std::memcpy(&podKind, info, 4);
        for (int e = 0; e < 4; ++e) {
          const uchar* entry = info + 8 + 32 * e;
          qint32 channels = 0;
          std::memcpy(&channels, entry, 4);
          if (channels <= 0) continue;
          const int firstChannel = entry[4];
          quint64 mask = (podKind >= 3 && podKind <= 5)
                             ? 0xFFFFFFFFull
                             : ((channels >= 64 ? ~0ull : (1ull << channels) - 1) << (firstChannel & 63));
          const int at = base + 32 * p;
          for (int bit = 0; bit < 64; ++bit) {
            if (!(mask >> bit & 1)) continue;
            const int c = at + bit;
            if (c < 64)
              low |= 1ull << c;
            else if (c < 128)
              high |= 1ull << (c - 64);
          }
        }
      }
    }
    base += perDevice;
  }
  emit sig_UpdatePodConnectMask(low, high);
}
