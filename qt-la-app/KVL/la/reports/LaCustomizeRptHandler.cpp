#include "la/reports/LaCustomizeRptHandler.h"

#include "decode/DecoderRegistry.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/LaWaveformDecoder.h"
#include "la/reports/LaCustRptThread.h"
#include "la/reports/LaCustomizeRptSettingDlg.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/WaveformPageLink.h"

#include <QDataStream>
#include <QIODevice>
#include <QTimer>

#include <cstring>

namespace {

constexpr qint32 kRecordBytes = 96;
constexpr qint32 kMaxRecords = 4096;
constexpr qint64 kWidthsFormat = 20181225;

}  // namespace

LaCustomizeRptHandler::LaCustomizeRptHandler(QObject* page) : QObject(page), page_(page) {}

LaCustomizeRptHandler::~LaCustomizeRptHandler() {
  if (thread_) {
    thread_->onForceStop();
    thread_->wait();
    delete thread_;
  }
}

void LaCustomizeRptHandler::SetSelection(const QList<CustRptColumn>& columns) {
  userWidths_.clear();
  selection_.clear();
  for (const CustRptColumn& c : columns)
    if (c.order >= 0) selection_ << c;
}

void LaCustomizeRptHandler::SetUserColumnWidths(const QList<int>& widths) { userWidths_ = widths.mid(1); }

int* LaCustomizeRptHandler::BuildWidthArray() {
  widthArray_.assign(size_t(generatedWidths_.size()) + 1, 0);
  const bool user = userWidths_.size() == generatedWidths_.size();
  for (int i = 0; i < generatedWidths_.size(); ++i)
    widthArray_[size_t(i)] = user ? int(double(userWidths_[i]) / 1.1) : generatedWidths_[i];
  return widthArray_.data();
}

void LaCustomizeRptHandler::ForceStop() {
  stopRequested_ = true;
  emit sig_ForceStop();
}

bool LaCustomizeRptHandler::ShowSettings(WaveformArea* area, QWidget* parent) {
  if (!area) return false;
  LaCustomizeRptSettingDlg dialog(area, parent);
  dialog.ApplySelection(selection_);
  if (dialog.exec() != QDialog::Accepted) return false;
  emit sig_UpdateDecodeReport(QString::fromLatin1(kReportName), nullptr, nullptr);
  const QList<CustRptColumn> chosen = dialog.GetSelection();
  const QList<int> keep = userWidths_;
  const bool same = chosen == selection_;
  selection_ = chosen;
  userWidths_ = same ? keep : QList<int>();
  StartReport(area);
  return true;
}

void LaCustomizeRptHandler::StartReport(WaveformArea* area) {
  stopRequested_ = false;
  if (!area || selection_.isEmpty() || thread_) return;
  const WfmDataStore* data = area->DataStore();
  if (!data || data->Count() == 0) return;
  generatedWidths_.clear();
  captureStart_ = area->CaptureTimeMs();
  area_ = area;

  // Everything the run reads is taken here, on the GUI thread: the label
  // table may change once the run is under way.
  auto input = std::make_shared<CustRptRunInput>();
  input->data = data;
  input->CopyLabels(area->Label(0), area->LabelCount());
  decoders_.clear();
  QList<int> sourceRows;
  for (const CustRptColumn& col : selection_) {
    input->columns << col;
    int row = -1;
    for (int r = 0; r < area->LabelCount(); ++r)
      if (LaCustomizeRptSettingDlg::LabelName(*area->Label(r)) == col.LabelName()) {
        row = r;
        break;
      }
    if (row < 0) {
      input->sources << -1;
      continue;
    }
    if (col.kind == CustRptColumn::kLabelColumn) {
      input->sources << -2;
      input->labelRows << row;
      continue;
    }
    const CHINFO& l = *area->Label(row);
    const QByteArray field = LaCustomizeRptSettingDlg::DecoderField(l);
    const QString display = DisplayNameForDecoder(QString::fromLatin1(field));
    const bool sameDecoder = field == col.DecoderName() || display == QString::fromLatin1(col.DecoderName());
    if (!sameDecoder || l.type != CHINFO::kProtocol) {
      input->sources << -1;
      continue;
    }
    int source = sourceRows.indexOf(row);
    if (source < 0) {
      source = sourceRows.size();
      sourceRows << row;
      auto decoder = std::make_unique<LaWaveformDecoder>();
      LaDecodeHandler* handler = nullptr;
      if (area->PrepareDecoderForRow(row, decoder.get())) handler = &decoder->Handler();
      input->handlers << handler;
      decoders_.push_back(std::move(decoder));
    }
    input->sources << source;
  }

  thread_ = new LaCustRptThread(input);
  connect(thread_, &LaCustRptThread::sig_CustReportReady, this, &LaCustomizeRptHandler::onCustReportReady,
          Qt::QueuedConnection);
  connect(this, &LaCustomizeRptHandler::sig_ForceStop, thread_, &LaCustRptThread::onForceStop,
          Qt::DirectConnection);
  thread_->start(QThread::InheritPriority);
  if (!timer_) {
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &LaCustomizeRptHandler::onCustReportProgressTimer);
  }
  timer_->start(100);
  emit sig_SetToolbarDisable(true);
}

void LaCustomizeRptHandler::onCustReportProgressTimer() {
  if (thread_ && thread_->Progress() > 0) emit sig_UpdateDecodeProgress(thread_->Progress() / 10000.0, 14);
}

void LaCustomizeRptHandler::onCustReportReady() {
  if (timer_) timer_->stop();
  if (!thread_) return;
  thread_->wait();
  const double progress = thread_->Progress();
  if (!stopRequested_ && !thread_->Stopped()) {
    generatedWidths_ = thread_->ColumnWidths();
    // The model indexes the text: it is swapped only here, on the GUI
    // thread, never while the model may read the old one.
    report_.ClearReport();
    text_ = thread_->Text();
    const qint64 trigger = area_ ? qint64(area_->TriggerTimestamp()) : 0;
    report_.LoadReport(text_, true, thread_->PsPerSample(), trigger);
    const qint64 rate = area_ && area_->PageLink() ? area_->PageLink()->SampleRate() : 0;
    report_.UpdateTimestampMode(&captureStart_, rate);
    emit sig_UpdateDecodeReport(QString::fromLatin1(kReportName), &report_, BuildWidthArray());
  }
  delete thread_;
  thread_ = nullptr;
  decoders_.clear();
  emit sig_SetToolbarDisable(false);
  emit sig_UpdateDecodeProgress(progress / 10000.0, 6);
}

QByteArray LaCustomizeRptHandler::SaveBlock() const {
  QByteArray block;
  QDataStream s(&block, QIODevice::WriteOnly);
  s.setByteOrder(QDataStream::LittleEndian);
  s << qint32(selection_.size()) << kRecordBytes;
  for (const CustRptColumn& c : selection_) s.writeRawData(reinterpret_cast<const char*>(&c), kRecordBytes);
  s << qint32(userWidths_.size());
  for (int w : userWidths_) s << qint32(w);
  return block;
}

bool LaCustomizeRptHandler::LoadBlock(const QByteArray& block, qint64 pageFormat) {
  QDataStream s(block);
  s.setByteOrder(QDataStream::LittleEndian);
  qint32 n = 0, size = 0;
  s >> n >> size;
  // Counts and sizes come from the file: bounded before they are used.
  if (s.status() != QDataStream::Ok || n < 0 || n > kMaxRecords || size <= 0 || size > 4096) return false;
  QList<CustRptColumn> records;
  QByteArray raw(size, 0);
  for (qint32 i = 0; i < n; ++i) {
    if (s.readRawData(raw.data(), size) != size) return false;
    CustRptColumn c;
    std::memcpy(static_cast<void*>(&c), raw.constData(), size_t(qMin(size, kRecordBytes)));
    // Texts always end inside their fields.
    c.labelName[sizeof c.labelName - 1] = 0;
    c.decoderName[sizeof c.decoderName - 1] = 0;
    c.columnName[sizeof c.columnName - 1] = 0;
    records << c;
  }
  QList<int> widths;
  if (pageFormat >= kWidthsFormat) {
    qint32 m = 0;
    s >> m;
    if (s.status() != QDataStream::Ok || m < 0 || m > kMaxRecords) return false;
    for (qint32 i = 0; i < m; ++i) {
      qint32 w = 0;
      s >> w;
      if (s.status() != QDataStream::Ok) return false;
      widths << w;
    }
  }
  selection_ = records;
  userWidths_ = widths;
  return true;
}

QList<CustRptColumn> LaCustomizeRptHandler::ListAvailableColumns(WaveformArea* area) {
  QList<CustRptColumn> list;
  if (!area) return list;
  for (int r = 0; r < area->LabelCount(); ++r) {
    const CHINFO& l = *area->Label(r);
    if (l.type < 0) continue;
    if (l.type == CHINFO::kChannel || l.type == CHINFO::kBus) {
      list << CustRptColumn::Label(LaCustomizeRptSettingDlg::LabelName(l),
                                   LaCustomizeRptSettingDlg::DecoderField(l), -1);
    } else if (l.type == CHINFO::kProtocol) {
      for (const QString& column : LaCustomizeRptSettingDlg::DecoderColumns(area, r))
        list << CustRptColumn::Decoder(LaCustomizeRptSettingDlg::LabelName(l),
                                       LaCustomizeRptSettingDlg::DecoderField(l), column, -1);
    }
  }
  return list;
}
