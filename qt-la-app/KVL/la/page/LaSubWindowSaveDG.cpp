// The page side of the generator export: "Save DG File", the conversion
// thread's start, its progress and its outcome.
#include "la/page/LaSubWindow.h"

#include "core/ValueFormat.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/DG_PG_MODEL_INFO.h"
#include "la/files/DgRunRules.h"
#include "la/files/LaFileConvertThread.h"
#include "la/files/PGVExpWizard.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"

#include <QMessageBox>

namespace {
// The labels as the export needs them, copied here on the GUI thread.
QList<DgLabelSource> CopyLabels(WaveformArea* area) {
  QList<DgLabelSource> list;
  for (int row = 0; row < area->LabelCount(); ++row) {
    const CHINFO* c = area->Label(row);
    if (!c) continue;
    DgLabelSource l;
    l.name = QString::fromLatin1(c->name, int(qstrnlen(c->name, sizeof c->name)));
    l.kind = c->type;
    if (c->type == CHINFO::kProtocol) {
      int n = 0;
      const int* map = area->GetDecodeChannelMap(row, &n);
      for (int k = 0; k < n && map; ++k) l.channels.push_back(map[k]);
      l.bitNames = area->GetDecodeChannelNames(row);
    } else {
      for (int k = 0; k < c->channelCount && c->channels; ++k) l.channels.push_back(c->channels[k]);
    }
    list.append(l);
  }
  return list;
}

QString TimeText(quint64 ps) { return FormatTimeValue(double(ps), 12, true); }
}  // namespace

bool LaSubWindow::IsPodBHighRate() const { return capture_ && capture_->IsPodBHighRate(); }

void LaSubWindow::on_SaveDGclicked() {
  if (exporting_ || IsBusy()) return;
  // The rate of the capture in hand (a generated capture has the page's own).
  const qint64 rate = SampleRate();
  WfmDataStore* store = area_->DataStore();
  if (rate == 0) {
    WaveformArea::ShowMainWindowMessage(this, tr("Sample Rate can't be Zero!"));
    return;
  }
  if (!store || store->Count() == 0) {
    WaveformArea::ShowMainWindowMessage(this, tr("Waveform is empty!"));
    return;
  }
  PGVExpWizard wizard(rate, area_->Cursors(), this);
  if (wizard.exec() != QDialog::Accepted) return;

  DG_EXPORT_OPTION option;
  option.startTime = wizard.RangeStartTime();
  option.endTime = wizard.RangeEndTime();
  DgRunRules::ClampRange(option, *store);
  option.workFrequency = wizard.WorkFrequency();
  option.speedRatio =
      wizard.IsSlowerSpeed() && option.workFrequency ? double(rate) / double(option.workFrequency) : 1.0;
  option.channelCount = qMin(int(store->channelBits), wizard.ModelChannelCount());
  option.resourceLimit = wizard.ResourceLimit();
  option.idleThresholdUs = wizard.IdleThreshold();
  option.repeatOutput = wizard.IsRepeat();
  option.timestampMode = wizard.IsTimestampMode();
  option.podBHighRate = IsPodBHighRate();
  option.remapOffset = wizard.RemapOffset();
  option.modelCode = wizard.ModelCode();
  const int kind = wizard.IsDgvFormat()   ? LaFileConvertThread::kDgPattern
                   : wizard.IsDgwFormat() ? LaFileConvertThread::kDgWaveform
                                          : LaFileConvertThread::kPgVector;
  const QString ext = DG_PG_MODEL_INFO::At(wizard.ModelRow()).Extension();
  const QString path = PatternExportFileName(wizard.FileName(), ext);

  exportAbort_ = false;
  const QList<DgLabelSource> labels =
      kind == LaFileConvertThread::kDgWaveform ? CopyLabels(area_) : QList<DgLabelSource>();
  auto* thread = new LaFileConvertThread(kind, path, store, option, labels, &exportAbort_);
  exportThread_ = thread;
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  connect(thread, &QThread::finished, this, &LaSubWindow::on_SaveThreadFinished);
  connect(thread, &QThread::finished, &exportTimer_, &QTimer::stop);
  connect(&exportTimer_, &QTimer::timeout, thread, &LaFileConvertThread::on_UpdateProgress);
  connect(thread, &LaFileConvertThread::sig_UpdateSaveProgress, this, &LaSubWindow::onCaptureProgress);
  connect(thread, &LaFileConvertThread::sig_UpdateCvtInfo, this, &LaSubWindow::onUpdateConvertInfo);
  connect(thread, &LaFileConvertThread::sig_ConvertFailed, this, &LaSubWindow::onConvertFailed);
  SetContentEnabled(false);
  exporting_ = true;
  onCaptureProgress(0.0, LaFileConvertThread::kConverting);
  thread->start(QThread::InheritPriority);
  exportTimer_.start(200);
}

QString LaSubWindow::PatternExportFileName(const QString& name, const QString& ext) {
  // Only the exact upper-case extension counts: "a.pgv" becomes "a.pgv.PGV".
  return name.endsWith(ext, Qt::CaseSensitive) ? name : name + ext;
}

QString LaSubWindow::ConvertInfoText(quint64 firstTime, quint64 lastTime, qint64 count, quint64 startTime,
                                     quint64 endTime, quint64 startIndex, quint64 endIndex) {
  const double ratio = count > 0 ? double(qint64(endIndex - startIndex)) / double(count) * 100.0 : 0.0;
  QString text;
  text += tr("File Convert Finished") + "\n\n";
  text += tr("Source Waveform Infomation") + ":\n";
  text += "    " + tr("Timestamp Range") + ": " + TimeText(firstTime) + " " + tr("to") + " " +
          TimeText(lastTime) + "\n";
  text += "        (" + QString::number(count) + " " + tr("Points") + ")\n\n";
  text += tr("Converted Waveform Infomation") + ":\n";
  text += "    " + tr("Timestamp Range") + ": " + TimeText(startTime) + " " + tr("to") + " " +
          TimeText(endTime) + "\n";
  text += "        (" + QString::number(startIndex) + " " + tr("to") + " " + QString::number(endIndex) + " " +
          tr("Points") + ")\n\n";
  text += tr("Covertion ratio") + ": " + QString::number(ratio, 'g', 3) + "%";
  return text;
}

void LaSubWindow::onUpdateConvertInfo(quint64 startTime, quint64 endTime, quint64 startIndex,
                                      quint64 endIndex) {
  const WfmDataStore* store = area_->DataStore();
  if (!store || store->Count() == 0) return;
  const qint64 count = store->Count();
  const QString text = ConvertInfoText(store->TimeStampAt(0), store->TimeStampAt(count - 1), count, startTime,
                                       endTime, startIndex, endIndex);
  auto* box = new QMessageBox(QMessageBox::Information, tr("Convert Finished"), text, QMessageBox::Ok, this);
  box->setObjectName("mbConvertFinished");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void LaSubWindow::onConvertFailed(QString path, QString reason) {
  auto* box = new QMessageBox(
      QMessageBox::Warning, tr("File Save Failed"),
      tr("The file \"%1\" could not be written.").arg(path) + (reason.isEmpty() ? QString() : "\n" + reason),
      QMessageBox::Ok, this);
  box->setObjectName("mbConvertFailed");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void LaSubWindow::on_SaveThreadFinished() {
  exporting_ = false;
  SetContentEnabled(true);
}
