#include "trigger/protocol/ProtocolTriggerPages.h"

#include <QMap>
#include <cstring>
#include <memory>

#include "trigger/json/TriggerJsonImport.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"
#include "trigger/protocol/i3c/I3CCommandImage.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

constexpr int kI3CKind = 32;

QMap<int, ProtocolTriggerPages::Factory>& Table() {
  static QMap<int, ProtocolTriggerPages::Factory> table;
  return table;
}

}  // namespace

namespace ProtocolTriggerPages {

void Register(int kind, Factory factory) { Table()[kind] = std::move(factory); }
void Unregister(int kind) { Table().remove(kind); }
bool Has(int kind) { return Table().contains(kind); }

VirtualClauseTrig_UI* Create(int kind, LaTrigRecord* record, int channelCount, QWidget* parent) {
  auto it = Table().constFind(kind);
  if (it == Table().constEnd() || !*it) return nullptr;
  return (*it)(record, channelCount, parent);
}

}  // namespace ProtocolTriggerPages

ProtocolTriggerEdit::Result RunProtocolTriggerPage(ProtocolTriggerEdit& edit, QWidget* parent,
                                                   const TrigDecodeSource* decodeSource) {
  if (!edit.record) return ProtocolTriggerEdit::Result::NoEditor;
  const bool importing = edit.mode == ProtocolTriggerEdit::Mode::Rebuild && !edit.importedJson.isEmpty() &&
                         edit.kind == kI3CKind;
  if (importing) {
    uint8_t image[kTriggerImportImageSize];
    QString error;
    if (!ImportTrigger(edit.importedJson.constData(), edit.record->sampleRate(), "MIPI I3C", image, &error,
                       edit.importedJson.size(), edit.record)) {
      edit.error = error;
      return ProtocolTriggerEdit::Result::Failed;
    }
    std::memcpy(edit.record->bytes + LaTrigRecord::kClauseOffset, image, sizeof image);
    // The imported limits were counted at the record's rate.
    edit.record->setRateStamp(edit.record->sampleRate() > 0 ? edit.record->sampleRate() : 200000000u);
    if (!ProtocolTriggerPages::Has(kI3CKind)) {
      // Without the I3C page the image is built from the record directly,
      // the same bytes the page's BuildCmd gives.
      edit.image = BuildI3CCommandImage(*edit.record, edit.highRate);
      edit.usedChannels = I3CUsedChannels(*edit.record);
      edit.mappingPort = edit.record->protocol()[0] != 0;
      edit.mappingPortNames = QStringList{"SCL", "SDA"};
      edit.mappingChBegin = 14;
      return ProtocolTriggerEdit::Result::Accepted;
    }
  }
  const bool shown = edit.mode == ProtocolTriggerEdit::Mode::Dialog;
  std::unique_ptr<VirtualClauseTrig_UI> page(ProtocolTriggerPages::Create(
      edit.kind, edit.record, shown ? edit.channelCount : 0, shown ? parent : nullptr));
  if (!page) return ProtocolTriggerEdit::Result::NoEditor;
  page->SetHighRateMode(edit.highRate);
  page->SetDecodeSource(decodeSource);
  switch (edit.mode) {
    case ProtocolTriggerEdit::Mode::Dialog:
      if (page->exec() != QDialog::Accepted) return ProtocolTriggerEdit::Result::Cancelled;
      break;
    case ProtocolTriggerEdit::Mode::Default:
      // The default trigger is stored with its state-button table, as OK
      // stores it, so that the page shows it when opened later.
      page->ClearTrigger();
      page->SaveStateButtons();
      break;
    case ProtocolTriggerEdit::Mode::Rebuild:
      page->UpdateBitTiming(edit.record);
      break;
  }
  const int length = page->GetCmdLength();
  std::unique_ptr<uint8_t[]> image(page->BuildCmd());
  edit.image =
      image && length > 0 ? QByteArray(reinterpret_cast<const char*>(image.get()), length) : QByteArray();
  edit.usedChannels = page->UsedChannels();
  edit.mappingPort = page->IsMappingPort();
  edit.mappingPortNames = page->MappingPortNames();
  edit.mappingChBegin = page->MappingChBegin();
  return ProtocolTriggerEdit::Result::Accepted;
}
