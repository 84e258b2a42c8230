// Replacing all rows by the packed label data a protocol page hands over,
// and applying the record edited in the channel-setting popup to the
// selected row.
#include "la/waveform/WaveformArea.h"

#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPalette.h"

#include <cstring>
#include <vector>

namespace {

const int kPresetColours[12] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13};

int PresetColour(const DecodeDataSetting& preset) {
  qint32 seed = 0;
  std::memcpy(&seed, &preset.parameters[0][0], sizeof seed);
  return kPresetColours[((seed + 8) % 12 + 12) % 12];
}

QString Latin1Field(const char* text, size_t size) {
  return QString::fromLatin1(text, int(qstrnlen(text, size)));
}

bool SameRecord(const CHINFO& a, const CHINFO& b) {
  if (std::strncmp(a.name, b.name, sizeof a.name) != 0 || a.type != b.type ||
      a.channelCount != b.channelCount ||
      std::strncmp(a.decoderName, b.decoderName, sizeof a.decoderName) != 0 ||
      a.decoderIndex != b.decoderIndex || a.colour != b.colour || a.height != b.height ||
      a.radix != b.radix || a.flags != b.flags || a.analogScale != b.analogScale ||
      a.analogOffset != b.analogOffset)
    return false;
  for (int k = 0; k < a.channelCount; ++k) {
    if (!a.channels || !b.channels || a.channels[k] != b.channels[k]) return false;
  }
  return true;
}

}  // namespace

int WaveformArea::AddPackedRow(const QByteArray& name, int type, const std::vector<qint32>& channels,
                               int colour, int height, const QByteArray& decoderName, qint32 flags) {
  CHINFO record;
  std::memset(static_cast<void*>(&record), 0, sizeof record);
  record.SetName(name.left(31).constData());
  record.type = type;
  record.SetChannels(channels.data(), int(channels.size()));
  record.colour = colour;
  record.height = qBound(10, height, 700);
  std::strncpy(record.decoderName, decoderName.left(15).constData(), sizeof record.decoderName - 1);
  record.decoderIndex =
      decoderName.isEmpty() ? -1 : m_Catalogue.FindDecoderIndex(QString::fromLatin1(decoderName));
  record.flags = flags;
  const bool added = onAddLabel(&record);
  record.FreeChannels();
  return added ? m_Rows.count - 1 : -1;
}

void WaveformArea::onLabelChanged(quint8* bLabelData) {
  if (!bLabelData) return;
  const quint8* p = bLabelData;
  DeleteAllLabels();
  const int h = qBound(10, OptionInt(0, 45), 700);
  const bool mapped = *p++ != 0;
  const int n = *p++;
  const std::vector<qint32> channels(p, p + n);
  p += n;
  const int length = *p++;
  const QByteArray decoder(reinterpret_cast<const char*>(p), length);
  p += length;
  const qint32 flags = mapped ? CHINFO::kFlagMappedPort : 0;
  m_fBulkLabelChange = true;
  AddPackedRow("Decode", CHINFO::kProtocol, channels, 0, h, decoder, flags);
  for (int k = 0; k < n; ++k) {
    const int size = *p++;
    const QByteArray name(reinterpret_cast<const char*>(p), size);
    p += size;
    AddPackedRow(name, CHINFO::kChannel, {channels[size_t(k)]}, 0, h, decoder, flags);
  }
  std::memcpy(&m_DecodeSetting, p, sizeof m_DecodeSetting);
  if (m_DecodeSetting.hasParameters == 0) std::memset(&m_DecodeSetting, 0, sizeof m_DecodeSetting);
  m_fBulkLabelChange = false;
  UpdateChannelMask();
  UpdateScrollBars(false);
}

bool WaveformArea::onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                                    const char** pszDecodeName, const char** pszDisplayName,
                                    bool fDoAnalysis) {
  if (!bLabelData) return false;
  iDecodeCount = (pSetting && pszDecodeName && pszDisplayName) ? qBound(0, iDecodeCount, kMaxLabels) : 0;
  DeleteAllLabels();
  const quint8* p = bLabelData;
  const bool mappedPort = (p[0] & 1) != 0;
  const bool mapping = (p[0] & 2) != 0;
  m_fChMapping = mapping;
  const int n = p[1];
  const quint8* channelBytes = p + 2;
  p += 2 + n;
  const int h = qBound(10, OptionInt(0, 45), 700);
  const qint32 portFlag = mappedPort ? CHINFO::kFlagMappedPort : 0;
  m_fBulkLabelChange = true;
  std::vector<int> decodeRows(size_t(iDecodeCount), -1);
  for (int k = 0; k < iDecodeCount; ++k) {
    const DecodeDataSetting& preset = pSetting[k];
    const QByteArray decoder(pszDecodeName[k] ? pszDecodeName[k] : "");
    const QByteArray display(pszDisplayName[k] ? pszDisplayName[k] : "");
    const int count = qBound(0, int(preset.channelCount), 128);
    const int height = count > 0 ? h * count : h;
    const qint32 flags = CHINFO::kFlagExpanded | portFlag;
    std::vector<qint32> list;
    for (int c = 0; c < count; ++c) list.push_back(preset.channelEntries[c]);
    int row = -1;
    if (decoder == "LA") {
      row = AddPackedRow(display, CHINFO::kChannel, {list.empty() ? 0 : list[0]}, PresetColour(preset),
                         height, QByteArray(), flags);
    } else if (decoder == "Bus") {
      row = AddPackedRow(display, CHINFO::kBus, list, PresetColour(preset), height, QByteArray(), flags);
    } else {
      row = AddPackedRow(display, CHINFO::kProtocol, {0}, 0, height, decoder, flags);
      if (row >= 0) {
        CHINFO& c = m_Rows.labels[row];
        if (c.decoderIndex >= 0) {
          std::memset(c.decoderName, 0, sizeof c.decoderName);
          std::memset(c.decoderDisplayName, 0, sizeof c.decoderDisplayName);
          std::strncpy(c.decoderName, m_Catalogue.pluginNames.value(c.decoderIndex).toLatin1().constData(),
                       sizeof c.decoderName - 1);
          std::strncpy(c.decoderDisplayName,
                       m_Catalogue.displayNames.value(c.decoderIndex).toLatin1().constData(),
                       sizeof c.decoderDisplayName - 1);
        }
        decodeRows[size_t(k)] = row;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    const int size = *p++;
    const QByteArray name(reinterpret_cast<const char*>(p), size);
    p += size;
    int c = channelBytes[k];
    if (c > 128) continue;
    if (mapping && c >= 32) c -= 32;
    AddPackedRow(name, CHINFO::kChannel, {c}, 0, h, QByteArray(), portFlag);
  }
  m_DecodeSettings.assign(pSetting, pSetting + iDecodeCount);
  if (mapping) {
    for (DecodeDataSetting& s : m_DecodeSettings)
      for (qint16& v : s.channelEntries)
        if (v >= 32) v = qint16(v - 32);
  }
  m_fSinglePreset = false;
  m_fBulkLabelChange = false;
  UpdateChannelMask();
  UpdateScrollBars(false);
  m_fNoAutoDecode = !fDoAnalysis;
  // Each decode row's decoder takes its preset once it is bound.
  for (int k = 0; k < iDecodeCount; ++k) {
    const int row = decodeRows[size_t(k)];
    if (row < 0 || m_Rows.labels[row].decoderIndex < 0) continue;
    if (WaveformDecoder* d = EnsureDecoder(row)) {
      PrepareDecoder(row, d);
      d->ApplyPreset(&m_DecodeSettings[size_t(k)], true);
    }
  }
  const int before = m_iRunningDecodes;
  StartDecode(-1);
  m_fNoAutoDecode = false;
  return !fDoAnalysis || m_iRunningDecodes > before || iDecodeCount == 0;
}

void WaveformArea::onLabelUpdate(LPCHINFO lpChInfo) {
  const int row = m_Rows.selectedRow;
  if (!lpChInfo || row < 0 || row >= m_Rows.count) return;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.selected.test(size_t(r))) m_Rows.labels[r].height = lpChInfo->height;
  }
  if (m_Rows.selected.count() == 1) ApplyEditedRecord(row, lpChInfo);
  RelayoutLabels();
  m_fRedrawAll = true;
  update();
}

void WaveformArea::ApplyEditedRecord(int row, LPCHINFO lpChInfo) {
  CHINFO& c = m_Rows.labels[row];
  if (SameRecord(c, *lpChInfo)) return;
  CHINFO edited;
  std::memset(static_cast<void*>(&edited), 0, sizeof edited);
  edited.Assign(lpChInfo);
  WaveformDecoder* d = m_Rows.decoders[row];
  // A decode row turned into a channel or bus row keeps the decoder's channels.
  if (c.type == CHINFO::kProtocol && d && (edited.type == CHINFO::kChannel || edited.type == CHINFO::kBus)) {
    int n = 0;
    const int* map = d->GetChannelMap(&n);
    if (map && n > 0) {
      std::vector<qint32> list(map, map + (edited.type == CHINFO::kChannel ? 1 : n));
      edited.SetChannels(list.data(), int(list.size()));
    }
    edited.flags |= CHINFO::kFlagHandPicked;
  }
  if (edited.type == CHINFO::kAnalog && (edited.flags & CHINFO::kFlagAnalogLinked) &&
      edited.channelCount > 0) {
    for (int r = 0; r < m_Rows.count; ++r) {
      CHINFO& o = m_Rows.labels[r];
      if (r != row && o.type == CHINFO::kAnalog && (o.flags & CHINFO::kFlagAnalogLinked) &&
          o.channelCount > 0 && o.channels[0] == edited.channels[0]) {
        o.analogScale = edited.analogScale;
        o.analogOffset = edited.analogOffset;
      }
    }
  }
  const QString oldReport = ReportName(row);
  const int oldType = c.type;
  const int oldDecoder = c.decoderIndex;
  const int oldRadix = c.radix;
  const qint32 oldFlags = c.flags;
  const QByteArray oldName(c.name, int(qstrnlen(c.name, sizeof c.name)));
  c.Assign(&edited);
  edited.FreeChannels();
  if (c.type == CHINFO::kProtocol) {
    const int index =
        m_Catalogue.FindDecoderIndex(Latin1Field(c.decoderDisplayName, sizeof c.decoderDisplayName));
    if (index >= 0 || c.decoderDisplayName[0]) c.decoderIndex = index;
  } else {
    std::memset(c.decoderName, 0, sizeof c.decoderName);
    std::memset(c.decoderDisplayName, 0, sizeof c.decoderDisplayName);
  }
  MakeUniqueLabelName(row, 0);
  // A binding whose decoder is gone or changed goes with its results.
  if (d && (c.type != CHINFO::kProtocol || c.decoderIndex != oldDecoder)) {
    d->Abort();
    d->ReleaseResults();
    disconnect(d, nullptr, this, nullptr);
    delete d;
    m_Rows.decoders[row] = nullptr;
    d = nullptr;
  }
  if (!IsLabelEditPage() || c.type != CHINFO::kProtocol) {
    if (oldType == CHINFO::kProtocol) emit sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
  } else if (c.decoderIndex != oldDecoder || c.type != oldType || c.radix != oldRadix || !d ||
             ((oldFlags ^ c.flags) & CHINFO::kFlagDecodeOff)) {
    emit sig_DecodeLabelUpdate(false);
    emit sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
    if (c.decoderIndex >= 0) StartDecode(row);
  } else if (oldName != QByteArray(c.name, int(qstrnlen(c.name, sizeof c.name)))) {
    emit sig_DecodeLabelUpdate(true);
  }
  MarkMappedPort(row, true);
  UpdateChannelMask();
}
