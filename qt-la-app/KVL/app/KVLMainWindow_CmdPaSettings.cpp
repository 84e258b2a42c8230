// Remote commands on the protocol of the current PA page: its capture
// state, the protocols it offers, the parameter block its protocol sends to
// the device, and the protocol's settings as a JSON document.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtEndian>

#include "app/KVLMainWindow.h"
#include "app/RemoteCommandPages.h"
#include "device/DeviceDiscovery.h"
#include "pa/capture/AdjustTrigChannelsForHighRate.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolDescriptor.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/nand/NANDFlashSettings.h"
#include "pa/page/PASubWindow.h"

namespace {

constexpr int kNotSupported = 9995;
constexpr int kRecordBytes = PAProtocolSettingStore::kMaxRecordBytes;
// The channel members of the settings document, in the order they are
// written; io0 is the first of 16 consecutive data lines.
const char* const kChannelKeys[] = {"io0", "cle", "ale", "re", "we", "ce", "rb", "dqs"};

PASubWindow* RemotePaPage(KVLMainWindow* window) {
  return qobject_cast<PASubWindow*>(RemoteCurrentPage(window));
}

// The selected protocol's settings record, copied out; empty when there is
// none.
QByteArray SettingsRecord(PAProtocolContext* context) {
  QByteArray record(kRecordBytes, '\0');
  const int size = context && context->IsReady() ? context->GetParam(record.data(), kRecordBytes) : 0;
  record.truncate(qBound(0, size, kRecordBytes));
  return record;
}

// The NAND channel settings inside the context's own record; null when the
// selected protocol's record is too short to hold them.
PACustChSettings* NandChannels(PAProtocolContext* context) {
  if (!context || !context->IsReady() || context->ProtocolId() != NANDFlashSettings::kProtocolId)
    return nullptr;
  if (SettingsRecord(context).size() < int(sizeof(NANDFlashSettings))) return nullptr;
  auto* record = static_cast<NANDFlashSettings*>(context->GetParamArea());
  return record ? &record->channels : nullptr;
}

// "NAND Flash" by name (any case), else 320 as a decimal, "0x" hex or
// leading-0 octal number; -1 when it is neither.
int FindProtocol(const PAProtocolSettingStore& store, const QString& text) {
  for (int i = 0; i < store.count(); ++i)
    if (store.NameAt(i).compare(text, Qt::CaseInsensitive) == 0) return store.IdAt(i);
  bool ok = false;
  const uint id = text.toUInt(&ok, 0);
  return ok && id <= uint(INT_MAX) && store.IndexOf(int(id)) >= 0 ? int(id) : -1;
}

// The eight channel numbers of a "channels" object, checked; 0 or the code.
int ReadChannels(const QJsonValue& value, int channels[8]) {
  if (!value.isObject()) return 1016;
  const QJsonObject object = value.toObject();
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool known = false;
    for (const char* key : kChannelKeys) known = known || it.key() == QLatin1String(key);
    if (!known) return kNotSupported;
  }
  for (int i = 0; i < 8; ++i) {
    const QJsonValue v = object.value(QLatin1String(kChannelKeys[i]));
    // io0 and the seven further data lines of an x8 device stay within the
    // 64 channels of both probe slots.
    const int limit = i == 0 ? 56 : 63;
    if (!v.isDouble()) return 1015;
    const double d = v.toDouble();
    if (d != double(qint64(d)) || d < 0 || d > limit) return 1015;
    channels[i] = int(d);
  }
  return 0;
}

}  // namespace

int KVLMainWindow::CmdPaCaptureStatusQuery(const QStringList&, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  strOut =
      QString("%1,%2")
          .arg(page->IsCaptureRunning() ? QStringLiteral("Capturing") : QStringLiteral("Capture Finished"))
          .arg(page->MainRecordCount());
  return 1;
}

int KVLMainWindow::CmdPaProtocolQuery(const QStringList&, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  const PAProtocolSettingStore* store = page->SettingStore();
  const int index = store ? store->IndexOf(int(page->ProtocolId)) : -1;
  if (index < 0) return 2;
  strOut = store->NameAt(index);
  return 1;
}

int KVLMainWindow::CmdPaProtocolListQuery(const QStringList&, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  const PAProtocolSettingStore* store = page->SettingStore();
  if (!store) return 2;
  QStringList names;
  for (int i = 0; i < store->count(); ++i)
    if (IsProtocolAvailable(store->IdAt(i))) names << store->NameAt(i);
  if (names.isEmpty()) return 2;
  strOut = names.join(',');
  return 1;
}

int KVLMainWindow::CmdPaSettingFwparamQuery(const QStringList&, QString& strOut) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  PAProtocolContext* context = page->Context();
  if (!context || !context->IsReady()) return 1002;
  // The protocol replaces the pointer to the request's own tag word with
  // its newly made block; an unchanged pointer means it has none.
  quint32 tag = kTrigRequestCapture;
  void* io = &tag;
  const int length = context->BuildTrigger(&io);
  if (io == &tag || !io) return kNotSupported;
  char* block = static_cast<char*>(io);
  const int bytes = qMin(length < 0 ? -length : length, kRecordBytes);
  const QByteArray settings = SettingsRecord(context);
  if (settings.size() > cProtocolParam::kOptionBitsAt) {
    const qint64 rate = qFromLittleEndian<qint64>(reinterpret_cast<const uchar*>(settings.constData()) +
                                                  cProtocolParam::kSampleRateAt);
    const bool highRate = (settings.at(cProtocolParam::kOptionBitsAt) & 1) != 0;
    AdjustTrigChannelsForHighRate(block, bytes, rate, highRate);
  }
  strOut = QString("%1,%2,%3")
               .arg(bytes)
               .arg(length < 0 ? 1 : 0)
               .arg(QString::fromLatin1(QByteArray(block, bytes).toHex().toUpper()));
  delete[] block;
  return 1;
}

int KVLMainWindow::CmdPaSettingJsonSave(const QStringList& iaPara, QString&) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 14;
  const PAProtocolSettingStore* store = page->SettingStore();
  if (!store) return 1002;
  const int index = store->IndexOf(int(page->ProtocolId));
  if (index < 0) return 1002;
  QJsonObject document;
  document.insert("importSchema", QStringLiteral("PA Setting"));
  document.insert("protocol", store->NameAt(index));
  if (int(page->ProtocolId) == NANDFlashSettings::kProtocolId) {
    const PACustChSettings* map = NandChannels(page->Context());
    if (!map) return 1002;
    QJsonObject channels;
    const int values[] = {map->io0Channel, map->cleChannel, map->aleChannel, map->reChannel,
                          map->weChannel,  map->ceChannel,  map->rbChannel,  map->dqsChannel};
    for (int i = 0; i < 8; ++i) channels.insert(QLatin1String(kChannelKeys[i]), values[i]);
    document.insert("settings", QJsonObject{{"channels", channels}});
  }
  // The old file stays until the new one is completely written.
  QSaveFile file(iaPara.first());
  if (!file.open(QIODevice::WriteOnly)) return 1010;
  const QByteArray bytes = QJsonDocument(document).toJson(QJsonDocument::Indented);
  if (file.write(bytes) != bytes.size() || !file.commit()) return 1010;
  return 0;
}

int KVLMainWindow::CmdPaSettingJsonLoad(const QStringList& iaPara, QString&) {
  PASubWindow* page = RemotePaPage(this);
  if (!page) return 1002;
  if (iaPara.isEmpty()) return 14;
  QFile file(iaPara.first());
  if (!file.open(QIODevice::ReadOnly)) return 1010;
  // A settings document is a few hundred bytes: the read is bounded so that
  // a wrong file cannot fill the memory (a cut one does not parse).
  QByteArray bytes = file.read(4 * 1024 * 1024);
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  if (bytes.isEmpty()) return 1016;
  return ApplyPaSettingsJson(page, bytes);
}

int KVLMainWindow::ApplyPaSettingsJson(PASubWindow* page, const QByteArray& bytes) {
  const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
  if (!parsed.isObject()) return 1016;
  const QJsonObject document = parsed.object();
  const QJsonValue schema = document.value("importSchema");
  if (!schema.isString() || schema.toString().compare("PA Setting", Qt::CaseInsensitive) != 0) return 1016;
  if (page->IsCaptureRunning()) return 1011;
  const bool hasSettings = document.contains("settings");
  QJsonObject settings;
  if (hasSettings) {
    if (!document.value("settings").isObject()) return 1016;
    settings = document.value("settings").toObject();
    for (auto it = settings.begin(); it != settings.end(); ++it)
      if (it.key() != QLatin1String("channels")) return kNotSupported;
  }
  if (document.contains("filter")) return kNotSupported;
  if (!document.contains("protocol")) return 14;
  PAProtocolSettingStore* store = page->SettingStore();
  if (!store) return 1002;
  const QJsonValue protocol = document.value("protocol");
  const QString protocolText =
      (protocol.isDouble() ? QString::number(qint64(protocol.toDouble())) : protocol.toString()).trimmed();
  const int id = FindProtocol(*store, protocolText);
  if (id < 0) return 1015;
  if (!IsProtocolAvailable(id)) return kNotSupported;
  int channels[8] = {};
  const bool hasChannels = settings.contains("channels");
  if (hasChannels) {
    if (id != NANDFlashSettings::kProtocolId) return 1015;
    const int code = ReadChannels(settings.value("channels"), channels);
    if (code != 0) return code;
  }

  const int old = int(page->ProtocolId);
  if (id != old) {
    const int slot = page->SlotNumber[0];
    if (slot < VirtualSubWindow::kNoSlot && !SelectDeviceProtocol(slot, uint32_t(id))) {
      SelectDeviceProtocol(slot, uint32_t(old));
      return 9998;
    }
    page->BreakBackgroundThread();
    // A protocol the program has no module for cannot decode: the page
    // goes back to the one it had.
    if (!page->ChangeProtocol(id)) {
      page->ChangeProtocol(old);
      if (slot < VirtualSubWindow::kNoSlot) SelectDeviceProtocol(slot, uint32_t(old));
      return kNotSupported;
    }
  }
  PAProtocolContext* context = page->Context();
  if (hasChannels) {
    PACustChSettings* map = NandChannels(context);
    if (!map) return 1002;
    map->confirmed = 1;
    map->io0Channel = channels[0];
    for (int i = 0; i < PACustChSettings::kIoLines; ++i) map->ioChannel[i] = channels[0] + i;
    map->cleChannel = channels[1];
    map->aleChannel = channels[2];
    map->reChannel = channels[3];
    map->weChannel = channels[4];
    map->ceChannel = channels[5];
    map->rbChannel = channels[6];
    map->dqsChannel = channels[7];
  }
  QByteArray record = SettingsRecord(context);
  if (!record.isEmpty()) store->Save(id, record.data(), record.size());
  return 0;
}
