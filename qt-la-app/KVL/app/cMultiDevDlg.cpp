#include "app/cMultiDevDlg.h"

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "device/stack/MultiDevHwCtrlThread.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QTimer>

namespace {

const char* const kStackOrderKey = "Device_Stack_Order";
const char* const kSettingsFile = "UserEnv_LA.zqr";
constexpr int kMaxStack = 2;
const QString kNoOrder = QStringLiteral("---");

QString SerialText(const DeviceModelInfo& info) {
  return QString::fromLatin1(info.serialNumber, int(qstrnlen(info.serialNumber, sizeof info.serialNumber)));
}

QString ModelText(const DeviceModelInfo& info) {
  return QString::fromLatin1(info.modelName, int(qstrnlen(info.modelName, sizeof info.modelName)));
}

QTableView* MakeTable(QWidget* parent, const char* name, QStandardItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->verticalHeader()->hide();
  return view;
}

QStandardItem* CheckItem(bool checked) {
  auto* item = new QStandardItem;
  item->setCheckable(true);
  item->setEditable(false);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return item;
}

QStandardItem* TextItem(const QString& text) {
  auto* item = new QStandardItem(text);
  item->setEditable(false);
  return item;
}

}  // namespace

int FirstSelectedDevice(const int entries[8]) {
  for (int i = 0; i < 8; ++i)
    if (entries[i] != 0) return i;
  return -1;
}

void LoadStackOrder(QStringList* out) {
  out->clear();
  const QString path = SettingsFilePath(QString::fromLatin1(kSettingsFile));
  if (path.isEmpty()) return;
  cEnvFile file;
  if (file.Open(path) != 0) return;
  QString text;
  file.ReadString(QString::fromLatin1(kStackOrderKey), text, QString());
  if (!text.isEmpty()) *out = text.split(QLatin1Char(','));
}

void SaveStackOrder(const QStringList& serials) {
  const QString path = SettingsFilePath(QString::fromLatin1(kSettingsFile));
  if (path.isEmpty()) return;
  cEnvFile file;
  if (file.Open(path) != 0) return;
  file.WriteString(QString::fromLatin1(kStackOrderKey), serials.join(QLatin1Char(',')));
}

cMultiDevDlg::cMultiDevDlg(int deviceCount, const DeviceModelInfo* devices, bool stackAllowed,
                           QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("cMultiDevDlg"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 10));
  resize(987, 558);
  setFixedSize(987, 558);

  m_DevModel = new QStandardItemModel(0, 3, this);
  m_StackModel = new QStandardItemModel(0, 4, this);
  gridLayout = new QGridLayout(this);
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  raSingle = new QRadioButton(this);
  raSingle->setObjectName(QStringLiteral("raSingle"));
  raStack = new QRadioButton(this);
  raStack->setObjectName(QStringLiteral("raStack"));
  lbImageSingle = new QLabel(this);
  lbImageSingle->setObjectName(QStringLiteral("lbImageSingle"));
  lbImageSingle->setPixmap(QPixmap(QStringLiteral(":/icon/res/StackSingleDevice.png")));
  lbImageStack = new QLabel(this);
  lbImageStack->setObjectName(QStringLiteral("lbImageStack"));
  lbImageStack->setFixedSize(368, 154 + 40);
  lbImageStack->setScaledContents(false);
  lbImageStack->setPixmap(QPixmap(QStringLiteral(":/icon/res/StackCabling.png")));
  m_DevListview = MakeTable(this, "m_DevListview", m_DevModel);
  m_DevListview_Stack = MakeTable(this, "m_DevListview_Stack", m_StackModel);
  lbStackConnection = new QLabel(this);
  lbStackConnection->setObjectName(QStringLiteral("lbStackConnection"));
  horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
  lbStackWarning = new QLabel(this);
  lbStackWarning->setObjectName(QStringLiteral("lbStackWarning"));
  QFont bold = lbStackWarning->font();
  bold.setBold(true);
  lbStackWarning->setFont(bold);
  lbStackWarning->setStyleSheet(QStringLiteral("color: red;"));
  lbStackWarning->hide();
  okButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), QString(), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  CancelButton = new QPushButton(QIcon(QStringLiteral(":/icon/res/BtnCancel.png")), QString(), this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  horizontalLayout->addWidget(lbStackWarning);
  horizontalLayout->addStretch();
  horizontalLayout->addWidget(okButton);
  horizontalLayout->addWidget(CancelButton);
  gridLayout->addWidget(raSingle, 0, 0, 1, 2);
  gridLayout->addWidget(lbImageSingle, 1, 0);
  gridLayout->addWidget(m_DevListview, 1, 1);
  gridLayout->addWidget(raStack, 2, 0, 1, 2);
  gridLayout->addWidget(lbStackConnection, 3, 0, 1, 2);
  gridLayout->addWidget(lbImageStack, 4, 0);
  gridLayout->addWidget(m_DevListview_Stack, 4, 1);
  gridLayout->addLayout(horizontalLayout, 5, 0, 1, 2);
  RetranslateUi();
  const int widths[4] = {24, 130, 130, 130};
  for (int c = 0; c < 4; ++c) {
    if (c < 3) m_DevListview->setColumnWidth(c, widths[c]);
    m_DevListview_Stack->setColumnWidth(c, widths[c]);
  }

  m_iDevCount = qBound(0, deviceCount, int(kMaxDevices));
  m_iSelectedCount = m_iDevCount;
  for (int i = 0; i < m_iDevCount; ++i) m_Devices.append(devices[i]);
  if (stackAllowed) m_pHwThread = new MultiDevHwCtrlThread;

  int stackRows = 0;
  for (int o = 0; o < m_iDevCount; ++o) {
    const DeviceModelInfo& info = m_Devices[o];
    m_DeviceNames[o] = QStringLiteral("%1 #%2").arg(ModelText(info)).arg(o + 1);
    const QString serial = SerialText(info);
    m_SerialNumbers << serial;
    m_DevModel->appendRow({CheckItem(o == 0), TextItem(m_DeviceNames[o]), TextItem(serial)});
    if (!IsStackable(o)) continue;
    if (m_pHwThread) {
      // Signatures are named by the place in the whole list, which is what
      // the check expects.
      m_pHwThread->AddDevice(info.deviceIndex, o);
      m_ThreadPositions << o;
    }
    const int r = stackRows++;
    QString order = kNoOrder;
    if (r < kMaxStack && m_StackOrder.size() < kMaxStack) {
      m_StackOrder << serial;
      order = QString::number(m_StackOrder.size());
    }
    m_StackModel->appendRow(
        {CheckItem(r < kMaxStack), TextItem(m_DeviceNames[o]), TextItem(serial), TextItem(order)});
  }

  if (stackRows >= kMaxStack && stackAllowed) {
    QStringList saved;
    LoadStackOrder(&saved);
    bool same = saved.size() == m_StackOrder.size();
    for (const QString& s : saved) same = same && m_StackOrder.contains(s);
    if (same) {
      m_StackOrder = saved;
      for (int r = 0; r < m_StackModel->rowCount(); ++r) {
        const int at = m_StackOrder.indexOf(m_StackModel->item(r, 2)->text());
        if (at >= 0) m_StackModel->item(r, 3)->setText(QString::number(at + 1));
      }
    }
    raStack->setChecked(true);
    m_pChkTimer = new QTimer(this);
    connect(m_pChkTimer, &QTimer::timeout, this, &cMultiDevDlg::on_ChkTimer);
    on_ChkTimer();
    m_pChkTimer->start(kCheckIntervalMs);
    if (m_pHwThread)
      m_pHwThread->SetPaused(false);
    else
      m_fConnectionOk = true;
  } else {
    raSingle->setChecked(true);
    raStack->setEnabled(false);
    if (m_pHwThread) m_pHwThread->SetPaused(true);
  }
  UpdateModeWidgets();
  UpdateOkButton();
  connect(m_DevListview, &QTableView::clicked, this, &cMultiDevDlg::on_ListViewClicked);
  connect(m_DevListview_Stack, &QTableView::clicked, this, &cMultiDevDlg::on_ListViewClicked);
  connect(raStack, &QRadioButton::clicked, this, &cMultiDevDlg::on_ConnectionModeRaClicked);
  connect(raSingle, &QRadioButton::clicked, this, &cMultiDevDlg::on_ConnectionModeRaClicked);
  connect(okButton, &QPushButton::clicked, this, &cMultiDevDlg::on_okButton_clicked);
  connect(CancelButton, &QPushButton::clicked, this, &cMultiDevDlg::on_CancelButton_clicked);
}

cMultiDevDlg::~cMultiDevDlg() { StopHwThread(); }

void cMultiDevDlg::RetranslateUi() {
  setWindowTitle(tr("Select the device for stack"));
  m_DevModel->setHorizontalHeaderLabels({QString(), tr("Device"), tr("Serial No.")});
  m_StackModel->setHorizontalHeaderLabels({QString(), tr("Device"), tr("Serial No."), tr("Stack Order")});
  raStack->setText(tr("Stack Mode"));
  raSingle->setText(tr("Single Device Mode"));
  lbStackConnection->setText(
      tr("(Please connect the MCX-MCX cables according to the following picture in order to synchronize the "
         "stacked devices)"));
  okButton->setText(tr("OK"));
  CancelButton->setText(tr("Cancel"));
}

bool cMultiDevDlg::IsStackable(int position) const {
  return position >= 0 && position < m_Devices.size() && m_Devices[position].modelOption != 0;
}

int cMultiDevDlg::exec() {
  if (m_pHwThread && !m_pHwThread->isRunning()) m_pHwThread->start(QThread::InheritPriority);
  return QDialog::exec();
}

QList<int> cMultiDevDlg::GetSelectedDevices() {
  QList<int> selected;
  if (raSingle->isChecked()) {
    for (int r = 0; r < m_DevModel->rowCount(); ++r) {
      if (m_DevModel->item(r, 0)->checkState() == Qt::Checked) {
        selected << r;
        break;
      }
    }
  } else {
    for (const QString& serial : m_StackOrder) {
      const int at = m_SerialNumbers.indexOf(serial);
      if (at >= 0) selected << at;
    }
  }
  m_iSelectedCount = selected.size();
  return selected;
}

void cMultiDevDlg::StopHwThread() {
  if (m_pChkTimer) {
    m_pChkTimer->stop();
    delete m_pChkTimer;
    m_pChkTimer = nullptr;
  }
  if (!m_pHwThread) return;
  m_pHwThread->Abort();
  // Only a started thread ever reports that it finished.
  while (m_pHwThread->isRunning() && !m_pHwThread->IsFinished()) QThread::msleep(100);
  m_pHwThread->wait();
  delete m_pHwThread;
  m_pHwThread = nullptr;
}

void cMultiDevDlg::UpdateModeWidgets() {
  const bool stack = raStack->isChecked();
  m_DevListview_Stack->setEnabled(stack);
  lbImageStack->setEnabled(stack);
  m_DevListview->setEnabled(!stack);
  lbImageSingle->setEnabled(!stack);
  lbStackConnection->setVisible(stack);
  adjustSize();
}

void cMultiDevDlg::RefreshStackRows() {
  for (int r = 0; r < m_StackModel->rowCount(); ++r) {
    const int at = m_StackOrder.indexOf(m_StackModel->item(r, 2)->text());
    m_StackModel->item(r, 0)->setCheckState(at >= 0 ? Qt::Checked : Qt::Unchecked);
    m_StackModel->item(r, 3)->setText(at >= 0 ? QString::number(at + 1) : kNoOrder);
  }
}

void cMultiDevDlg::UpdateMixedModelWarning() {
  if (m_StackOrder.size() > 1) {
    int first = 0;
    bool haveFirst = false, mixed = false;
    for (const QString& serial : m_StackOrder) {
      for (const DeviceModelInfo& info : m_Devices) {
        if (SerialText(info) != serial) continue;
        if (info.modelCode < 0) break;  // demo models are not compared
        if (!haveFirst) {
          first = info.modelCode;
          haveFirst = true;
        } else if (info.modelCode != first) {
          mixed = true;
        }
        break;
      }
    }
    if (mixed) {
      lbStackWarning->setText(
          tr("Mixed model stack is allowed, but using the same model is recommended for better stability."));
      lbStackWarning->show();
      return;
    }
  }
  lbStackWarning->hide();
}

void cMultiDevDlg::UpdateOkButton() {
  if (raSingle->isChecked())
    okButton->setEnabled(m_iSelectedCount > 0);
  else
    okButton->setEnabled(m_iSelectedCount == kMaxStack && m_fConnectionOk);
}

void cMultiDevDlg::on_ListViewClicked(const QModelIndex& index) {
  if (!index.isValid() || index.column() != 0) return;
  if (index.model() == m_DevModel) {
    const bool checked = m_DevModel->item(index.row(), 0)->checkState() == Qt::Checked;
    if (checked) {
      for (int r = 0; r < m_DevModel->rowCount(); ++r)
        if (r != index.row()) m_DevModel->item(r, 0)->setCheckState(Qt::Unchecked);
    }
    m_iSelectedCount = checked ? 1 : 0;
  } else if (index.model() == m_StackModel) {
    const QString serial = m_StackModel->item(index.row(), 2)->text();
    const bool checked = m_StackModel->item(index.row(), 0)->checkState() == Qt::Checked;
    if (checked) {
      if (!m_StackOrder.contains(serial)) {
        if (m_StackOrder.size() >= kMaxStack) {
          m_StackModel->item(index.row(), 0)->setCheckState(Qt::Unchecked);
          UpdateOkButton();
          return;
        }
        m_StackOrder << serial;
        while (m_StackOrder.size() > kMaxDevices) m_StackOrder.removeFirst();
      }
    } else {
      m_StackOrder.removeAll(serial);
    }
    RefreshStackRows();
    m_iSelectedCount = m_StackOrder.size();
    UpdateMixedModelWarning();
  }
  UpdateOkButton();
}

void cMultiDevDlg::on_ConnectionModeRaClicked() {
  if (m_pHwThread) m_pHwThread->SetPaused(raSingle->isChecked());
  UpdateModeWidgets();
  if (raSingle->isChecked()) GetSelectedDevices();
  UpdateOkButton();
}

void cMultiDevDlg::on_okButton_clicked() {
  if (m_StackOrder.size() > 1 && raStack->isChecked()) SaveStackOrder(m_StackOrder);
  StopHwThread();
  accept();
}

void cMultiDevDlg::on_CancelButton_clicked() {
  m_iSelectedCount = 0;
  StopHwThread();
  reject();
}

void cMultiDevDlg::closeEvent(QCloseEvent* event) {
  StopHwThread();
  QDialog::closeEvent(event);
}

void cMultiDevDlg::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void cMultiDevDlg::on_ChkTimer() {
  if (!raStack->isChecked()) return;
  UpdateMixedModelWarning();
  const QList<int> selection = GetSelectedDevices();
  int clockState = selection.size() >= 2 ? 2 : 0;
  int triggerState = clockState;
  int failingPair = -1;
  QString clockText, triggerText;
  StackDetectRecord record;
  bool anyValid = false;
  for (int i = 1; i < selection.size(); ++i) {
    const int previous = selection[i - 1];
    const int device = selection[i];
    if (m_pHwThread) {
      const int watched = m_ThreadPositions.indexOf(device);
      StackDetectRecord read;
      for (int attempt = 0; attempt < 3; ++attempt) {
        if (m_pHwThread->TryReadRecord(watched, &read)) {
          record = read;
          break;
        }
      }
    }
    const int32_t expected = int32_t(MultiDevHwCtrlThread::kSignatureBase + uint32_t(previous));
    if (!record.valid) {
      clockState = triggerState = 0;
      failingPair = i;
      break;
    }
    anyValid = true;
    bool triggerTest = false;
    if (record.clockSource == 0) {
      clockText = tr("Clk-In ") + tr("not connected");
      clockState = 0;
      triggerTest = true;
    } else if (record.clockSource != expected) {
      clockText = tr("Clk-In ") + tr("connection incorrect");
      clockState = 1;
      triggerTest = true;
    } else if (record.triggerSource != expected) {
      triggerTest = true;
    }
    if (triggerTest) {
      failingPair = i;
      if (record.triggerSource == 0) {
        triggerText = tr("Trig-In ") + tr("not connected");
        triggerState = 0;
      } else if (record.triggerSource != expected) {
        triggerText = tr("Trig-In ") + tr("connection incorrect");
        triggerState = 1;
      }
      break;
    }
  }
  m_fConnectionOk = failingPair < 0 && clockState == 2 && triggerState == 2;
  if (m_fConnectionOk) {
    lbStackWarning->hide();
  } else if (anyValid) {
    QString text = clockText;
    if (!clockText.isEmpty() && !triggerText.isEmpty()) text += QStringLiteral(", ");
    lbStackWarning->setText(text + triggerText + QStringLiteral("!"));
    lbStackWarning->show();
  } else {
    lbStackWarning->hide();
  }
  DrawStackPicture(anyValid, failingPair, clockState, triggerState, selection);
  UpdateOkButton();
}

void cMultiDevDlg::DrawStackPicture(bool anyValid, int failingPair, int clockState, int triggerState,
                                    const QList<int>& selection) {
  const QPixmap cabling(QStringLiteral(":/icon/res/StackCabling.png"));
  const int width = cabling.isNull() ? 368 : cabling.width();
  const int height = (cabling.isNull() ? 154 : cabling.height()) + 40;
  QPixmap canvas(width, height);
  canvas.fill(Qt::transparent);
  QPainter p(&canvas);
  p.drawPixmap(0, 20, cabling);
  const QRect bottom(0, height - 20, width, 20);
  if (m_fConnectionOk) {
    p.setPen(QColor(0, 128, 0));
    p.drawText(bottom, Qt::AlignCenter, tr("Connection OK"));
  } else if (!anyValid) {
    p.setPen(Qt::red);
    p.drawText(bottom, Qt::AlignCenter, tr("Detecting") + QStringLiteral("..."));
  }
  QString left, right;
  if (selection.size() == 2) {
    left = m_SerialNumbers.value(selection[0]);
    right = m_SerialNumbers.value(selection[1]);
  } else if (failingPair > 0) {
    left = m_SerialNumbers.value(selection.value(failingPair - 1));
    right = m_SerialNumbers.value(selection.value(failingPair));
  }
  if (!left.isEmpty() || !right.isEmpty()) {
    left = QStringLiteral("S/N: ") + left;
    right = QStringLiteral("S/N: ") + right;
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    int size = 12;
    for (; size > 6; --size) {
      font.setPointSize(size);
      const QFontMetrics m(font);
      if (m.horizontalAdvance(left) < 150 && m.horizontalAdvance(right) < 150) break;
    }
    font.setPointSize(size);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(10, 2), QPoint(159, 19)), Qt::AlignCenter, left);
    p.drawText(QRect(QPoint(200, 2), QPoint(349, 19)), Qt::AlignCenter, right);
  }
  const int x = width / 2 - 16;
  const auto icon = [&](int state, int y) {
    if (state == 2)
      p.drawPixmap(x, y, QPixmap(QStringLiteral(":/icon/res/StackStateOk.png")));
    else if (!m_fBlink)
      p.drawPixmap(x, y,
                   QPixmap(state == 1 ? QStringLiteral(":/icon/res/StackStateError.png")
                                      : QStringLiteral(":/icon/res/StackStateNone.png")));
  };
  icon(triggerState, 84);
  icon(clockState, 120);
  p.end();
  m_fBlink = !m_fBlink;
  lbImageStack->setPixmap(canvas);
}

int cMultiDevDlg::CheckStackConnection(const QStringList& serials, int timeoutMs, QString* error) {
  if (error) error->clear();
  if (!m_pHwThread) return 2;
  for (const QString& serial : serials) {
    const int at = m_SerialNumbers.indexOf(serial);
    if (at < 0 || !IsStackable(at)) {
      if (error) *error = tr("S/N %1 does not support stack mode").arg(serial);
      return 1;
    }
  }
  if (!m_pChkTimer) {
    if (error) *error = tr("Stack mode needs at least %1 stack-capable devices").arg(kMaxStack);
    return 1;
  }
  m_pChkTimer->stop();
  m_StackOrder = serials;
  raStack->setChecked(true);
  m_pHwThread->SetPaused(false);
  if (!m_pHwThread->isRunning()) m_pHwThread->start(QThread::InheritPriority);
  m_fConnectionOk = false;
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < timeoutMs) {
    QThread::msleep(kCheckIntervalMs);
    on_ChkTimer();
    if (m_fConnectionOk) break;
  }
  const bool ok = m_fConnectionOk;
  if (!ok && error)
    *error = lbStackWarning->isHidden() ? tr("Stack cable connection not detected") : lbStackWarning->text();
  StopHwThread();
  return ok ? 0 : 1;
}
