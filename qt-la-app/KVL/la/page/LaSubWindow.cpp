#include "la/page/LaSubWindow.h"

#include "core/DisplayFonts.h"
#include "la/files/LaRptSaveThread.h"

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QMutexLocker>
#include <QThread>
#include <QVBoxLayout>

#include "ZqLARunCodes.h"
#include "core/pagefile/zQDataStream.h"
#include "device/DeviceApi.h"
#include "device/capture/DeviceCapabilities.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/decoding/LaDecoderCatalogue.h"
#include "la/files/LaFileConvertThread.h"
#include "la/page/CaptureProgressDisplay.h"
#include "la/reports/AdvSearchHandler.h"
#include "la/reports/LaCustomizeFetchList.h"
#include "la/reports/LaCustomizeRptHandler.h"
#include "la/settings/DeviceInfo.h"
#include "la/settings/LaCursorMeas.h"
#include "la/settings/ProbeInfoBlock.h"
#include "la/toolbar/LaToolBar.h"
#include "la/waveform/WaveformArea.h"
#include "pages/PageHost.h"
#include "trigger/record/TriggerTypeNames.h"
#include "widgets/ZqDrawItemDelegate.h"
#include "widgets/ZqTableView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QResizeEvent>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryFile>

LaSubWindow::LaSubWindow(QWidget* parent) : VirtualSubWindow(KindLa, parent) {
  ProtocolId = 300;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  setAccessibleName("VirtualSubWindow");
  toolBar_ = new LaToolBar(this);
  toolBar_->SetupForPageKind(1);
  toolBar_->SetInstrumentCountQuery([this] { return SlotCount; });
  // A narrow page clips the tool bar's right end rather than growing past
  // its window (which would push the status bar out of sight).
  toolBar_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  layout->addWidget(toolBar_);
  zoomStrip_ = new QLabel(this);
  zoomStrip_->setObjectName("lbZoomWfm");
  zoomStrip_->setMouseTracking(true);
  zoomStrip_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  zoomStrip_->installEventFilter(this);
  layout->addWidget(zoomStrip_);
  splitter_ = new QSplitter(Qt::Vertical, this);
  splitter_->setObjectName("spPageSplitter");
  splitter_->setChildrenCollapsible(false);
  areaHolder_ = new QWidget(splitter_);
  areaHolder_->setObjectName("wdWaveformHolder");
  // The area fills its holder by hand: it follows the holder whenever the
  // splitter resizes it, not only when the page itself resizes.
  areaHolder_->installEventFilter(this);
  area_ = new WaveformArea(1, 64, 2, areaHolder_);
  area_->SetPageLink(this);
  area_->SetDecoderCatalogue(MakeDecoderCatalogue());
  // The report view lays out only the rows on screen, however long the
  // report grows; its delegate marks where the cursors fall between rows.
  reportView_ = new ZqTableView(splitter_);
  reportView_->setObjectName("tvDecodeReport");
  reportView_->tableView()->setFont(GetDisplayFont(5));
  reportView_->verticalHeader()->hide();
  reportDelegate_ = new ZqDrawItemDelegate(
      reportView_, ZqCursorMarks{area_->Cursors()->enabled, area_->Cursors()->time}, reportView_);
  reportView_->setItemDelegate(reportDelegate_);
  // The markers follow the cursors.
  auto repaintReport = [this] { reportView_->tableView()->viewport()->update(); };
  connect(area_, &WaveformArea::sig_CursorMoved, reportView_, repaintReport);
  connect(area_, &WaveformArea::sig_CursorUpdate, reportView_, repaintReport);
  reportView_->hide();  // until a decoder has a report to show
  connect(reportView_, &ZqTableView::doubleClicked, this, &LaSubWindow::onReportDoubleClicked);
  connect(area_, &WaveformArea::sig_UpdateTimeStamp, this, &LaSubWindow::onReportWindowScrollTS);
  connect(this, &LaSubWindow::UpdateDisplayTS, area_,
          [this](qulonglong t) { area_->GotoTimestamp(t, false); });
  auto* saveReport = new QAction(tr("Save Report..."), reportView_);
  saveReport->setObjectName("acSaveReport");
  connect(saveReport, &QAction::triggered, this, &LaSubWindow::onSaveReport);
  reportView_->addAction(saveReport);
  splitter_->addWidget(areaHolder_);
  splitter_->addWidget(BuildReportArea());
  splitter_->setStretchFactor(0, 3);
  splitter_->setStretchFactor(1, 1);
  layout->addWidget(splitter_, 1);
  connect(area_, &WaveformArea::sig_UpdateDecodeReport, this, &LaSubWindow::onReportWindowUpdate);
  auto* statusRow = new QHBoxLayout();
  info_ = new QLabel(this);
  info_->setObjectName("lbPageInfo");
  info_->setContentsMargins(8, 2, 8, 2);
  statusRow->addWidget(info_, 1);
  progress_ = new QProgressBar(this);
  progress_->setObjectName("pbCaptureProgress");
  progress_->setRange(0, 10000);
  progress_->setValue(0);
  progress_->setFormat(QString());
  progress_->setMinimumWidth(240);
  progress_->setMaximumWidth(320);
  statusRow->addWidget(progress_);
  cursorMeas_ = new LaCursorMeas(this);
  cursorMeas_->SetValueFont(GetDisplayFont(5));
  statusRow->addWidget(cursorMeas_);
  connect(area_, &WaveformArea::sig_CursorUpdate, cursorMeas_, &LaCursorMeas::onCursorUpdate);
  connect(area_, &WaveformArea::sig_CursorMoved, cursorMeas_, &LaCursorMeas::onCursorMoved);
  cursorMeas_->onCursorUpdate(area_->Cursors());
  layout->addLayout(statusRow);
  capture_ = std::make_unique<XRN_LaCapture>(this, area_->DataStore());
  connect(capture_.get(), &XRN_LaCapture::UpdateCaptureProgress, this, &LaSubWindow::onCaptureProgress);
  ConnectCursorControls();
  connect(capture_.get(), &XRN_LaCapture::ClearRunning, this, &LaSubWindow::onFinishedCapture);
  connect(capture_.get(), &XRN_LaCapture::sig_FwLoadFailed, this, &LaSubWindow::onCaptureFwLoadFailed,
          Qt::QueuedConnection);
  connect(toolBar_, &LaToolBar::sig_bnStartCapture_clicked, this, &LaSubWindow::onStartCapture);
  connect(toolBar_, &LaToolBar::sig_bnRepeatCapture_clicked, this, &LaSubWindow::onRepeatStartCapture);
  connect(toolBar_, &LaToolBar::sig_bnStopCapture_clicked, this, [this] { onStopCapture(); });
  connect(toolBar_, &LaToolBar::sig_bnSaveAsPGVFile_Clicked, this, &LaSubWindow::on_SaveDGclicked);
  connect(toolBar_, &LaToolBar::sig_bnBatchCvt_Clicked, this, &LaSubWindow::on_BatchConvert);
  connect(toolBar_, &LaToolBar::sig_bnSaveRptClicked, this, &LaSubWindow::onSaveReport);
  connect(toolBar_, &LaToolBar::sig_GlitchFilter_clicked, this, &LaSubWindow::onGlitchFilterChanged);
  connect(toolBar_, &LaToolBar::sigConnectDSO_Clicked, capture_.get(), &XRN_LaCapture::on_ConnectDSO);
  connect(toolBar_, &LaToolBar::sig_ThresholdChanged, capture_.get(),
          qOverload<int, int>(&XRN_LaCapture::setThreshold));
  connect(toolBar_, &LaToolBar::sig_UpdateSchmitt, capture_.get(), &XRN_LaCapture::onUpdateSchmitt);
  toolBar_->SetProbeQuery([this](QList<int>* types, QStringList* names) {
    const uint32_t slot = capture_->GetSlot(0);
    if (slot == XRN_LaCapture::kNoSlot) return false;
    ProbeInfoBlock probes;
    probes.Clear();
    DeviceApi::paGetInfo(int32_t(slot), zqlarun::kInfoPodInfo, probes.bytes);
    for (int pod = 0; pod < 4; ++pod) {
      *types << ProbeTypeOfDeviceCode(probes.deviceCode(pod));
      *names << probes.name(pod);
    }
    return true;
  });
  connect(capture_.get(), &XRN_LaCapture::sig_UpdateDsoInfo, toolBar_, &LaToolBar::on_DsoDataUpdate);
  connect(capture_.get(), &XRN_LaCapture::sig_UpdateDsoInfoVISA, toolBar_, &LaToolBar::on_DsoDataUpdate);
  connect(toolBar_, &LaToolBar::sig_SWGlitchFilter_clicked, this, &LaSubWindow::onSWGlitchFilterChanged);
  connect(toolBar_, &LaToolBar::sig_PhaseSet_clicked, this, &LaSubWindow::onPhaseSetting);
  connect(capture_.get(), &XRN_LaCapture::sig_UpdateWFTConvertProgress, this,
          &LaSubWindow::onSWFilterProgress);
  connect(capture_.get(), &XRN_LaCapture::sig_UpdateGlitchFilter, toolBar_,
          &LaToolBar::on_UpdateGlitchFilter);
  connect(capture_.get(), &XRN_LaCapture::sig_SWFilterDisplayUpdate, toolBar_,
          &LaToolBar::onSWFilterDisplayUpdate);
  connect(
      this, &VirtualSubWindow::sig_StopCapture, this, [this] { onStopCapture(); }, Qt::DirectConnection);
  ConnectToolBar();
  connect(area_, &WaveformArea::sig_LiveProgressUpdate, this, &LaSubWindow::on_LiveProgressUpdate);
  connect(area_, &WaveformArea::sig_LiveThFinished, this, &LaSubWindow::on_LiveThFinished);
  connect(area_, &WaveformArea::sig_SetLivePlay, this, &LaSubWindow::on_SetLivePlay);
  repeatGap_.setSingleShot(true);
  RefreshView();
}

LaSubWindow::~LaSubWindow() {
  StopReports();
  // A generator export reads the store: it stops before the store goes.
  if (exportThread_) {
    exportAbort_ = true;
    exportThread_->wait();
  }
  // A report save reads the report model the page owns.
  if (reportSaveThread_) reportSaveThread_->wait();
  // A report save writes from the report models.
  for (QThread* save : findChildren<QThread*>("reportSaveWorker", Qt::FindDirectChildrenOnly)) save->wait();
  // The controller and its conversion thread write into the waveform
  // area's store: they go before the area (a child widget) does.
  // The live run reads the controller's stream.
  area_->EndLiveRun();
  if (capture_) {
    capture_->SetPageClosing(true);
    if (capture_->IsRunning()) capture_->AbortCapture(true);
    capture_.reset();
  }
  delete deviceFailedBox_.data();
  if (swapFile_) {
    const QString name = swapFile_->fileName();
    swapFile_.reset();
    // Leave nothing readable behind when the file could not be removed.
    QFile left(name);
    if (left.exists() && left.open(QIODevice::WriteOnly)) left.close();
  }
}

qint64 LaSubWindow::SampleRate() const {
  if (generated_ || !capture_) return SampleRateHz;
  return qint64(capture_->GetDataSampleRate());
}

bool LaSubWindow::IsStateMode() const { return capture_ && capture_->IsStateMode(); }

qint64 LaSubWindow::MaxSampleRate() const { return GetMaxSampleRate(SlotNumber[0]); }

int LaSubWindow::TriggerType() const { return capture_ ? capture_->TriggerRecord().triggerType() : 0; }

int LaSubWindow::QueryModelId() const {
  // The query stores the answer as the page's model code.
  return ::QueryModelId(const_cast<LaSubWindow*>(this), 0);
}

int LaSubWindow::MaxRecordLength() const {
  QueryMaxSampleWordBits(SlotNumber[0]);
  return GetMaxSampleWordBits();
}

bool LaSubWindow::IsRecord72Model(int modelCode) const {
  return IsModelGroup220(modelCode) || IsModelGroup225(modelCode);
}

QList<int> LaSubWindow::RecordLengthList(quint64 rate, int triggerKind) const {
  QList<int> widths;
  BuildChannelWidthList(rate, &widths, triggerKind, PodCount() * PodWidth(), QueryModelId(), nullptr,
                        IsStateMode());
  return widths;
}

int LaSubWindow::PodCount() const { return GetPodCount(SlotNumber[0]); }
int LaSubWindow::PodWidth() const { return GetPodWidth(SlotNumber[0]); }
qint64 LaSubWindow::DeviceMemorySize() const { return GetDeviceMemorySize(SlotNumber[0]); }

void LaSubWindow::SampleRateChannelLimits(int triggerKind, quint64 rate, int* maxChannels,
                                          int* minChannels) const {
  GetSampleRateChannelLimits(SlotNumber[0], triggerKind, rate, maxChannels, minChannels);
}

QString LaSubWindow::TriggerTypeName(int type) const { return GetTriggerTypeNames().value(type); }

int LaSubWindow::TriggerCode(int) const { return 2; }

void LaSubWindow::resizeEvent(QResizeEvent* event) {
  VirtualSubWindow::resizeEvent(event);
  {
    QMutexLocker lock(&dataLock_);
    const QRect g = window()->geometry();
    layoutGeometry_ = QRect(g.left(), g.top(), g.width(), g.height());
    layoutToolBarShown_ = toolBar_->isVisible();
    layoutMaximized_ = window()->isMaximized();
  }
  area_->RecalcLayout(false);
}

bool LaSubWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == areaHolder_ && event->type() == QEvent::Resize) area_->RecalcLayout(false);
  if (watched == zoomStrip_ && ZoomStripEvent(event)) return true;
  return VirtualSubWindow::eventFilter(watched, event);
}

void LaSubWindow::onReportWindowUpdate(QString strReportName, QAbstractTableModel* pTable, int* piSizeHint) {
  if (!pTable) {
    if (strReportName.isEmpty() || strReportName == reportName_) {
      reportView_->SetTable(nullptr);
      reportName_.clear();
      FitReportArea();
      RebuildDecodeReportMenu(QString(), false);
    }
    return;
  }
  reportName_ = strReportName;
  measView_->hide();
  if (reportView_->Model() != pTable) {
    reportView_->SetTable(pTable);
    // Times such as "262.500000000us" must not end in an ellipsis; the rows
    // on screen are enough, a report may hold millions.
    reportView_->tableView()->resizeColumnToContents(0);
    // Room for the cursor markers beside the time.
    reportView_->setColumnWidth(0,
                                reportView_->tableView()->columnWidth(0) + ZqDrawItemDelegate::StripWidth());
    if (piSizeHint) {
      const std::vector<int> widths = ReportColumnWidths(piSizeHint, pTable->columnCount());
      for (size_t c = 0; c < widths.size(); ++c) reportView_->setColumnWidth(int(c), widths[c]);
    }
  }
  if (reportView_->isHidden()) {
    reportView_->show();
    FitReportArea();
    const int total = qMax(splitter_->height(), 4);
    splitter_->setSizes({total - total / 4, total / 4});
  }
  searchHandler_->SetSearchTarget(pTable, true, strReportName);
  RebuildDecodeReportMenu(reportName_, true);
}

void LaSubWindow::onCaptureProgress(double dbProgress, int iCaptureFlag) {
  lastProgress_ = dbProgress;
  lastProgressFlag_ = iCaptureFlag;
  const CaptureProgressDisplay d = CaptureProgressDisplay::From(dbProgress, iCaptureFlag, SampleCount() > 0);
  progress_->setFormat(d.text);
  progress_->setValue(qBound(0, d.value, 10000));
}

QString LaSubWindow::IconPath() const { return QStringLiteral(":/icon/res/XRN_AP.png"); }

bool LaSubWindow::InitPage() {
  // A new page on a demonstration model starts with the model's capture.
  if (SampleCount() == 0 && NeverStored && DemoModelCode > 0)
    GenerateDemoCapture(200000, quint32(DemoModelCode));
  // A page on an analyzer shows its channel rows before the first capture.
  if (area_->LabelCount() == 0 && !generated_) EnsureChannelLabels(capture_->GetChannelCount());
  ScheduleRefresh();
  return true;
}

void LaSubWindow::RefreshModelId(bool) {
  ::QueryModelId(this, 0);
  toolBar_->SetModelInfo(SlotNumber[0]<kNoSlot, VirtualSubWindow::ModelCode, DemoModelCode> 0);
}

bool LaSubWindow::EndFileLoad() {
  const bool took = loaded_;
  if (took) {
    cursorMeas_->ApplyLoadedSettings();
    cursorMeas_->onCursorUpdate(area_->Cursors());
    area_->RebuildUserComments();
  }
  loaded_ = false;
  ApplyLoadedMeasBlock();
  ApplyLoadedCustRptBlock();
  ScheduleRefresh();
  return took || VirtualSubWindow::EndFileLoad();
}

void LaSubWindow::ScheduleRefresh() {
  // Stores, loads and swaps run on a file job's worker thread while the
  // view may paint: the view is only refreshed from the GUI thread, which
  // does so again once the job is over (EndFileLoad).
  if (QThread::currentThread() != thread()) return;
  RefreshView();
}

void LaSubWindow::RefreshView() {
  area_->OnCaptureStored();
  area_->RecalcLayout(true);
  toolBar_->SetModelInfo(SlotNumber[0] < kNoSlot,
                         VirtualSubWindow::ModelCode ? VirtualSubWindow::ModelCode : 200, DemoModelCode > 0);
  QString device = SlotNumber[0] < kNoSlot ? tr("device slot %1").arg(SlotNumber[0]) : tr("no device");
  if (DemoModelCode > 0) device += tr(", demo model %1").arg(DemoModelCode);
  cursorMeas_->SampleRateChanged(quint64(qMax<qint64>(0, SampleRate())));
  toolBar_->on_CursorUpdate(area_->Cursors());
  toolBar_->on_UpdateZoomWnd(int(zoomSel_));
  onZoomUpdate_Entire();
  const int channels = generated_ ? ChannelCount : capture_->GetChannelCount();
  info_->setText(tr("Logic Analyzer  |  %1 channels at %2 MHz  |  %3")
                     .arg(channels)
                     .arg(double(SampleRate()) / 1e6)
                     .arg(device));
}
