#include "pa/page/PASubWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ZqLARunCodes.h"
#include "core/EnvSettings.h"
#include "core/lists/zQListFileExt.h"
#include "device/DeviceApi.h"
#include "pa/PAReportRecord.h"
#include "pa/dialogs/PADeviceDlg.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolSettingStore.h"
#include "pa/framework/cPAFWData.h"
#include "pa/page/PARangeStatistics.h"
#include "pa/page/PASubWindowForm.h"
#include "pa/page/cRecordList.h"
#include "pa/records/PABookmark.h"
#include "pa/records/PADataModel.h"
#include "pa/records/PAFilterModel.h"

namespace {

constexpr int kShowStatisticOnStartup = 26;
constexpr int kDisplayRangeDelayMs = 300;
const char* const kFrame = "border:1px solid grey; border-radius: 5px";
const char* const kGreen = "border:1px solid grey; border-radius: 5px;background:rgb(204, 255, 204)";
const char* const kOrange = "border:1px solid grey; border-radius: 5px;background:rgb(255, 204, 153);";
const char* const kBlue = "border:1px solid grey; border-radius: 5px;background:rgb(153, 204, 255);";

const char* const kContextActionTexts[] = {"Copy", "Add Bookmark", "Delete Bookmark",
                                           // The program has always shown this spelling.
                                           "Delele All Bookmarks"};

}  // namespace

PASubWindow::PASubWindow(QWidget* parent, int kind, const PAProtocolDescriptor* table)
    : VirtualSubWindow(kind, parent), ui_(new PASubWindowForm), context_(new PAProtocolContext(table)) {
  ProtocolId = kind == KindPa ? 600 : 0;
  // The page base is a plain widget; the docks need a main window, which
  // fills the page.
  frame_ = new QMainWindow(this);
  frame_->setWindowFlags(Qt::Widget);
  ui_->setupUi(frame_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(frame_);
  resize(852, 635);

  QTableView* views[2] = {ui_->tableView, ui_->tableView_2};
  for (QTableView* view : views) {
    view->horizontalHeader()->setFont(QFont("Courier", 10));
    view->horizontalHeader()->setFixedHeight(25);
    view->horizontalHeader()->setToolTip(QStringLiteral("headers"));
  }
  ui_->tableView->setCornerButtonEnabled(true);
  for (QTextBrowser* browser : {ui_->detailEdit2, ui_->detialEdit}) {
    browser->setOpenLinks(false);
    browser->setOpenExternalLinks(false);
  }

  CreateReportTables();

  refreshTimer_ = new QTimer(this);
  connect(refreshTimer_, &QTimer::timeout, this, &PASubWindow::UpdateDataModelUI);
  statusTimer_ = new QTimer(this);
  statusTimer_->setInterval(1000);
  connect(statusTimer_, &QTimer::timeout, this, &PASubWindow::UpdateStatusBar);
  CreateStatusWidgets();
  SetupToolBar();
  connect(this, &PASubWindow::sig_TableView_Show, this, &PASubWindow::onTableView_Show);

  frame_->tabifyDockWidget(ui_->detailWidget, ui_->detailWidget2);
  frame_->tabifyDockWidget(ui_->detailWidget, ui_->navigatorWidget);
  frame_->tabifyDockWidget(ui_->detailWidget, ui_->filterWidget);
  ui_->detailWidget2->hide();
  ui_->detailWidget->raise();

  PrepareResultWindows();
  for (int k = 0; k < kResultKinds; ++k) CreateResultWindow(k);
  for (int k = 0; k < kResultKinds; ++k) ShowResultWindows(k, false);

  CreateContextActions();

  navSaveButton_ = new QToolButton(ui_->navTreeWidget);
  navSaveButton_->setObjectName("navSaveButton");
  navSaveButton_->setIcon(QIcon(":/icon/res/XWT_Save.png"));
  navSaveButton_->setEnabled(false);
  navSaveButton_->show();

  ApplyRangeControls();

  const bool showResults = GetEnvSetting(kShowStatisticOnStartup).toInt() != 0;
  for (int k = 0; k < kResultKinds; ++k) ShowResultWindows(k, showResults);

  onTableView_Show(1);
  RefreshView();
}

PASubWindow::~PASubWindow() {
  // The capture thread uses the context: it is stopped and joined first.
  statusTimer_->stop();
  EndCaptureThread();
  for (PAFilterModel* filter : filterModel_) filter->StopHideItems();
  for (QTableView* view : {ui_->tableView, ui_->tableView_2}) view->setModel(nullptr);
  for (int t = 0; t < 2; ++t) {
    delete filterModel_[t];
    delete dataModel_[t];
    filterModel_[t] = nullptr;
    dataModel_[t] = nullptr;
  }
  if (context_->IsReady() && context_->GetFWData())
    context_->GetFWData()->SetReportLists(nullptr, nullptr, nullptr, nullptr);
  delete reportList_[0];
  delete reportList_[1];
  delete rangeStatistics_;
  delete currentStatItem_;
  for (auto& marks : shownBookmarks_) qDeleteAll(marks);
  for (auto& marks : bookmarks_) qDeleteAll(marks);
  // The filter widget not shown in the dock has no parent.
  for (QWidget* widget : filterWidget_)
    if (widget && !widget->parent()) delete widget;
  FreeResultWindows();
  delete store_;
  delete context_;
  delete ui_;
}

void PASubWindow::CreateStatusWidgets() {
  QStatusBar* bar = ui_->statusBar;
  auto label = [&](const QString& text, const char* style) {
    auto* l = new QLabel(text, bar);
    l->setStyleSheet(style);
    bar->addWidget(l);
    return l;
  };
  auto progress = [&]() {
    auto* p = new QProgressBar(bar);
    p->setRange(0, 100);
    p->setFixedWidth(150);
    p->setStyleSheet(kBlue);
    bar->addWidget(p);
    p->hide();
    return p;
  };
  packetLabel_ = label(tr("Packet:---"), kFrame);
  packetLabel_->setObjectName("packetLabel");
  packetLabel_->setStyleSheet(kGreen);
  connectionLabel_ = label(QStringLiteral("------"), kFrame);
  protocolLabel_ = label(QStringLiteral("------"), kOrange);
  protocolLabel_->setObjectName("protocolLabel");
  timeLabel_ = label(QStringLiteral("---"), kFrame);
  bufferingBar_ = progress();
  deviceBar_ = progress();
  deviceLabel_ = label(QStringLiteral("------"), kFrame);
  hideItemsBar_ = progress();
}

void PASubWindow::CreateContextActions() {
  QTableView* views[2] = {ui_->tableView, ui_->tableView_2};
  const char* const icons[] = {":/icon/res/RptIcon_bookmark_Add.png", ":/icon/res/RptIcon_bookmark_Del.png",
                               ":/icon/res/RptIcon_bookmark_DelAll.png"};
  for (int t = 0; t < 2; ++t) {
    QTableView* view = views[t];
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    copyAction_[t] = new QAction(view);
    separator_[t] = new QAction(QString(), view);
    separator_[t]->setSeparator(true);
    bookmarkActions_[t].clear();
    for (int b = 0; b < 3; ++b) {
      auto* action = new QAction(QIcon(icons[b]), QString(), view);
      bookmarkActions_[t].append(action);
    }
    view->addAction(copyAction_[t]);
    view->addAction(separator_[t]);
    view->addActions(bookmarkActions_[t]);
    ConnectBookmarkActions(t);
  }
  RetranslateContextActions();
}

void PASubWindow::RetranslateContextActions() {
  for (int t = 0; t < 2; ++t) {
    copyAction_[t]->setText(tr(kContextActionTexts[0]));
    for (int b = 0; b < bookmarkActions_[t].size(); ++b)
      bookmarkActions_[t][b]->setText(tr(kContextActionTexts[b + 1]));
  }
}

QList<QAction*> PASubWindow::ContextActions(int table) const {
  QList<QAction*> actions{copyAction_[table & 1], separator_[table & 1]};
  return actions + bookmarkActions_[table & 1];
}

void PASubWindow::ApplyRangeControls() {
  for (int i = 0; i < 2; ++i) rangeValidator_[i] = new QIntValidator(0, 2147483647, this);
  ui_->rangeStartEdit->setValidator(rangeValidator_[0]);
  ui_->rangeEndEdit->setValidator(rangeValidator_[1]);
  // These replace the form's texts until the next language change.
  ui_->enableRangeCheckBox->setText(QStringLiteral("Display range"));
  ui_->rangeStartEdit->setPlaceholderText(QStringLiteral("start of line"));
  ui_->rangeEndEdit->setPlaceholderText(QStringLiteral("end of line"));
  ui_->rangeStartEdit->setEnabled(false);
  ui_->rangeEndEdit->setEnabled(false);
  connect(ui_->enableRangeCheckBox, &QCheckBox::toggled, this, &PASubWindow::onEnableRangeToggled);
  rangeTimer_ = new QTimer(this);
  rangeTimer_->setObjectName("rangeTimer");
  rangeTimer_->setSingleShot(true);
  rangeTimer_->setInterval(kDisplayRangeDelayMs);
  connect(rangeTimer_, &QTimer::timeout, this, &PASubWindow::onRangeEditApply);
  for (QLineEdit* edit : {ui_->rangeStartEdit, ui_->rangeEndEdit}) {
    connect(edit, &QLineEdit::textChanged, rangeTimer_, static_cast<void (QTimer::*)()>(&QTimer::start));
    connect(edit, &QLineEdit::editingFinished, this, &PASubWindow::onRangeEditApply);
  }
}

void PASubWindow::SetupToolBar() {
  // The logic-analyzer tool bar belongs to an area this one may not use;
  // the page puts the commands it serves on its own form tool bar.
  QToolBar* bar = ui_->toolBar;
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  connectAction_ = bar->addAction(QIcon(":/icon/res/XWT_Connect.png"), QString());
  connectAction_->setObjectName("actionConnectDevice");
  connect(connectAction_, &QAction::triggered, this, &PASubWindow::onConnectDevice);
  protocolAction_ = bar->addAction(QString());
  protocolAction_->setObjectName("actionProtocol");
  connect(protocolAction_, &QAction::triggered, this, &PASubWindow::onProtocolSetting);
  bar->addSeparator();
  runAction_ = bar->addAction(QIcon(":/icon/res/XWT_Run.png"), QString());
  runAction_->setObjectName("actionRun");
  connect(runAction_, &QAction::triggered, this, &PASubWindow::onCaptureStart);
  stopAction_ = bar->addAction(QIcon(":/icon/res/XWT_Stop.png"), QString());
  stopAction_->setObjectName("actionStop");
  stopAction_->setEnabled(false);
  connect(stopAction_, &QAction::triggered, this, [this] { StopCapture(false); });
  bar->addSeparator();
  // The fields the report search looks in.
  searchFieldCombo_ = new QComboBox(bar);
  searchFieldCombo_->setObjectName("searchFieldCombo");
  searchFieldCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  bar->addWidget(searchFieldCombo_);
  connect(this, &PASubWindow::sig_SetEnableCaptureBtn, this, &PASubWindow::OnSetEnableCaptureBtn);
  // Stop conditions found while the page checks its run.
  connect(this, &VirtualSubWindow::sig_StopCapture, this,
          static_cast<void (PASubWindow::*)(bool)>(&PASubWindow::onCaptureStopCheck), Qt::DirectConnection);
  connect(this, &PASubWindow::sig_ShowWarning, this, &PASubWindow::on_ShowWarning);
  RetranslateToolBar();
}

void PASubWindow::RetranslateToolBar() {
  connectAction_->setText(tr("Connect"));
  protocolAction_->setText(tr("Protocol"));
  runAction_->setText(tr("Run"));
  stopAction_->setText(tr("Stop"));
}

void PASubWindow::onConnectDevice() {
  PADeviceDlg dialog(true, SubWindow());
  dialog.exec();
  if (QMdiSubWindow* sub = SubWindow()) sub->setWindowTitle(WindowTitle());
}

void PASubWindow::onProtocolSetting() {
  if (SlotNumber[0] >= kNoSlot) return;
  RunProtocolPicker();
}

void PASubWindow::onTableView_Show(int iMode) {
  // 1: the protocol has one report table; 0: both are shown side by side.
  ui_->tableView_2->setVisible(iMode != 1);
}

void PASubWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(frame_);
    RetranslateContextActions();
    RetranslateToolBar();
    RetitleResultWindows();
  }
  VirtualSubWindow::changeEvent(event);
}

QString PASubWindow::IconPath() const { return QStringLiteral(":/icon/res/XWT_PARpt.png"); }

bool PASubWindow::EndFileLoad() {
  const bool took = loaded_;
  loaded_ = false;
  ScheduleRefresh();
  return took || VirtualSubWindow::EndFileLoad();
}

bool PASubWindow::IsPaSupported() {
  int32_t value = 0;
  if (SlotNumber[0] >= kNoSlot) return false;
  DeviceApi::paGetInfo(SlotNumber[0], zqlarun::kInfoMainListCount, &value);
  return value > 0;
}

void PASubWindow::BreakBackgroundThread() {}

bool PASubWindow::CheckPageSupported(QString* title, QString* text) {
  if (IsPaSupported()) return true;
  const int model = QueryModelId(this, 0);
  if (model >= 500 && model <= 554) {
    *title = tr("LA-pod not detected");
    *text = tr("Please connect the LA-pod in order to run the Protocol Analyzer feature") + "!";
  } else if (model == 600 || model == 601) {
    *title = tr("Probe not detected");
    *text = tr("Please connect PX or LA Pod in order to run the Protocol Analyzer feature") + "!";
  } else {
    *title = tr("Feature Not Supported!");
    *text = tr("Protocol Analyzer mode is currently NOT supported in this product model!");
  }
  return false;
}

bool PASubWindow::InitProtocolBus(bool fromFile) {
  // A protocol whose module is not built yet still leaves a usable page
  // that shows the rows of its file.
  SelectContextProtocol();
  if (ProtocolContext.isEmpty()) ProtocolContext = QByteArray(16, '\0');
  if (!fromFile) SetModel();
  return ProtocolId != 0;
}

int PASubWindow::SaveRangeRecordCount() const { return qMax(MainRecordCount(), SecondRecordCount()); }

void PASubWindow::ReapplyFilterSettings() {}

void PASubWindow::ScheduleRefresh() {
  // Stores, loads and swaps run on a file job's worker thread while the
  // view may paint: the view is only refreshed from the GUI thread, which
  // does so again once the job is over (EndFileLoad).
  if (QThread::currentThread() != thread()) return;
  RefreshView();
}

void PASubWindow::RefreshView() {
  const QString device = SlotNumber[0] < kNoSlot ? tr("device slot %1").arg(SlotNumber[0]) : tr("no device");
  deviceLabel_->setText(device);
  contentChanged_ = true;
  UpdateDataModelUI();
}
