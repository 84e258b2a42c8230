#include "trigger/protocol/ProtocolTriggerPages.h"

#include <QMap>
#include <cstring>
#include <memory>

#include "trigger/json/TriggerJsonImport.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"
#include "trigger/protocol/i3c/I3CCommandImage.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/simple/VirtualSimpleTrig_UI.h"

namespace {

constexpr int kI3CKind = 32;

QMap<int, ProtocolTriggerPages::Factory>& Table() {
  static QMap<int, ProtocolTriggerPages::Factory> table;
  return table;
}

QMap<int, ProtocolTriggerPages::SimpleFactory>& SimpleTable() {
  static QMap<int, ProtocolTriggerPages::SimpleFactory> table;
  return table;
}

}  // namespace

namespace ProtocolTriggerPages {

void Register(int kind, Factory factory) { Table()[kind] = std::move(factory); }
void Unregister(int kind) {
  Table().remove(kind);
  SimpleTable().remove(kind);
}
bool Has(int kind) { return Table().contains(kind); }

VirtualClauseTrig_UI* Create(int kind, LaTrigRecord* record, int channelCount, QWidget* parent) {
  auto it = Table().constFind(kind);
  if (it == Table().constEnd() || !*it) return nullptr;
  return (*it)(record, channelCount, parent);
}

void RegisterSimple(int kind, SimpleFactory factory) { SimpleTable()[kind] = std::move(factory); }
bool HasSimple(int kind) { return SimpleTable().contains(kind); }

VirtualSimpleTrig_UI* CreateSimple(int kind, LaTrigRecord* record, int channelCount, QWidget* parent) {
  auto it = SimpleTable().constFind(kind);
  if (it == SimpleTable().constEnd() || !*it) return nullptr;
  return (*it)(record, channelCount, parent);
}

}  // namespace ProtocolTriggerPages

namespace {

// A page without a state machine: its image comes from its record copy,
// which OK (or, run without a window, the page's own controls) fills.
ProtocolTriggerEdit::Result RunSimplePage(ProtocolTriggerEdit& edit, QWidget* parent) {
  const bool shown = edit.mode == ProtocolTriggerEdit::Mode::Dialog;
  std::unique_ptr<VirtualSimpleTrig_UI> page(ProtocolTriggerPages::CreateSimple(
      edit.kind, edit.record, shown ? edit.channelCount : 0, shown ? parent : nullptr));
  if (!page) return ProtocolTriggerEdit::Result::NoEditor;
  switch (edit.mode) {
    case ProtocolTriggerEdit::Mode::Dialog:
      if (page->exec() != QDialog::Accepted) return ProtocolTriggerEdit::Result::Cancelled;
      break;
    case ProtocolTriggerEdit::Mode::Default:
      page->EncodeControls();
      break;
    case ProtocolTriggerEdit::Mode::Rebuild:
      page->UpdateBitTiming(edit.record);
      break;
  }
  edit.image = page->BuildCmd();
  if (edit.image.size() != page->GetCmdLength()) edit.image.clear();
  edit.usedChannels = page->UsedChannels();
  if (edit.mode != ProtocolTriggerEdit::Mode::Rebuild) page->SaveRecord(edit.record);
  edit.mappingPort = false;
  edit.mappingPortNames.clear();
  edit.mappingChBegin = 0;
  return ProtocolTriggerEdit::Result::Accepted;
}

}  // namespace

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
  if (ProtocolTriggerPages::HasSimple(edit.kind)) return RunSimplePage(edit, parent);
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
