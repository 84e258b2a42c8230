#include "la/reports/CustRptSampleSource.h"

#include "device/wfm/WfmDataStore.h"

#include <cstring>

void CustRptSampleSource::Init(const WfmDataStore* data, const CHINFO* labels, int count,
                               const QList<int>& rows, qint64 divisor) {
  data_ = data;
  labels_ = labels;
  count_ = count;
  rows_ = rows;
  divisor_ = divisor;
  index_ = 0;
  names_.clear();
  lastTexts_.clear();
  const int bytes = data ? data->recordBytes : 0;
  mask_.Resize(bytes, -1);
  current_.Resize(bytes, -1);
  previous_.Resize(bytes, -1);
  for (int r : rows_) {
    if (r >= 0 && r < count_ && labels_) {
      const CHINFO& l = labels_[r];
      names_ << QString::fromUtf8(l.name, int(qstrnlen(l.name, sizeof l.name)));
      for (int i = 0; l.channels && i < l.channelCount; ++i) {
        const int c = l.channels[i];
        if (c >= 0 && c < 8 * bytes) mask_.SetBit(c, true);
      }
    }
    lastTexts_ << QString();
  }
  if (data_ && data_->Count() > 0) {
    ReadMasked(0, &current_);
    previous_ = current_;
  }
}

void CustRptSampleSource::ReadMasked(qint64 i, LaDataValue* out) const {
  std::memcpy(out->bytes, data_->SampleAt(i), size_t(out->byteLength));
  out->AndWith(mask_);
}

bool CustRptSampleSource::Next() {
  if (!data_) return false;
  const qint64 n = data_->Count();
  while (++index_ < n) {
    ReadMasked(index_, &current_);
    if (current_ != previous_) {
      previous_ = current_;
      return true;
    }
  }
  index_ = n;
  return false;
}

bool CustRptSampleSource::AtEnd() const { return !data_ || index_ >= data_->Count(); }

qint64 CustRptSampleSource::CurrentTime() const {
  if (AtEnd()) return -1;
  const quint64 t = data_->TimeStampAt(index_);
  return qint64(divisor_ > 0 ? t / quint64(divisor_) : t);
}

QString CustRptSampleSource::ValueText(int k) {
  if (k < 0 || k >= rows_.size()) return QString();
  const int r = rows_[k];
  if (!labels_ || r < 0 || r >= count_) return QString();
  const CHINFO& l = labels_[r];
  if (!l.channels || l.channelCount <= 0 || l.type >= CHINFO::kProtocol) return QString();
  LaDataValue value((l.channelCount + 7) / 8, l.channelCount);
  for (int i = 0; i < l.channelCount; ++i) {
    const int c = l.channels[i];
    if (c >= 0 && c < 8 * current_.byteLength) value.SetBit(i, (current_.bytes[c / 8] >> (c % 8)) & 1);
  }
  const QString text = value.ToString(l.radix);
  lastTexts_[k] = text;
  return text;
}
