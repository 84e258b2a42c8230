#include "la/settings/LaChannelSetting.h"

#include "la/settings/SettingsPictures.h"

#include "core/ValueFormat.h"
#include "la/settings/LaBusSetting.h"
#include "la/waveform/WaveformArea.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/ZqInputDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cstring>

const qint64 LaChannelSetting::kVoltDiv[kVoltDivSteps] = {
    1000,     2000,      5000,      10000,     20000,      50000,      100000,
    200000,   500000,    1000000,   2000000,   5000000,    10000000,   20000000,
    50000000, 100000000, 200000000, 500000000, 1000000000, 2000000000, 5000000000};

namespace {

const int kColourTable[LaChannelSetting::kColourCount][3] = {
    {255, 255, 255}, {155, 155, 155}, {237, 28, 36},   {255, 127, 39},  {255, 242, 0},  {24, 234, 2},
    {0, 162, 232},   {255, 60, 151},  {163, 73, 164},  {255, 174, 201}, {255, 201, 14}, {239, 228, 176},
    {181, 230, 29},  {153, 217, 234}, {112, 146, 190}, {200, 191, 231}};

struct ValueType {
  int code;
  const char* text;
};
const ValueType kValueTypes[] = {{0, QT_TRANSLATE_NOOP("LaChannelSetting", "Hex")},
                                 {1, QT_TRANSLATE_NOOP("LaChannelSetting", "Dec")},
                                 {2, QT_TRANSLATE_NOOP("LaChannelSetting", "Oct")},
                                 {3, QT_TRANSLATE_NOOP("LaChannelSetting", "Bin")},
                                 {4, QT_TRANSLATE_NOOP("LaChannelSetting", "ASCII")},
                                 {6, QT_TRANSLATE_NOOP("LaChannelSetting", "Analog")},
                                 {7, QT_TRANSLATE_NOOP("LaChannelSetting", "Analog(2' Comp.)")},
                                 {8, QT_TRANSLATE_NOOP("LaChannelSetting", "Value(2' Comp.)")}};

constexpr int kExtDsoBit = 1 << 12;
constexpr int kDsoBit = 1 << 13;

void CopyField(char* field, size_t size, const QByteArray& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.constData(), size_t(qMin<int>(text.size(), int(size) - 1)));
}

}  // namespace

QColor LaChannelSetting::LabelColour(int index) {
  if (index < 0 || index >= kColourCount) index = 0;
  return QColor(kColourTable[index][0], kColourTable[index][1], kColourTable[index][2]);
}

LaChannelSetting::LaChannelSetting(LPCHINFO lpChInfo, LPCHINFO lpSaved, int iTotalChannels,
                                   int iPodsPerDevice, bool fPodB, bool fNumbered, QWidget* parent,
                                   int iChPerDevice)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::MSWindowsFixedSizeDialogHint),
      m_pSaved(lpSaved),
      m_iTotalChannels(qMax(0, iTotalChannels)),
      m_iPodsPerDevice(qMax(0, iPodsPerDevice)),
      m_fPodB(fPodB),
      m_fNumbered(fNumbered),
      m_iChPerDevice(iChPerDevice) {
  InitSettingsPictures();
  std::memset(static_cast<void*>(&m_Work), 0, sizeof m_Work);
  m_Work.decoderIndex = -1;
  if (auto* area = qobject_cast<WaveformArea*>(parent)) {
    m_lstDisplayNames = area->Catalogue().displayNames;
    m_lstPluginNames = area->Catalogue().pluginNames;
  }
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  BuildMenus();
  m_CloseTimer.setInterval(500);
  connect(&m_CloseTimer, &QTimer::timeout, this, &LaChannelSetting::on_CloseTimer);
  bnVoltDiv->installEventFilter(this);
  bnVoltOfs->installEventFilter(this);
  LoadLabel(lpChInfo);
  m_fBusy = false;
  m_fCancelled = false;
  adjustSize();
}

LaChannelSetting::~LaChannelSetting() { m_Work.FreeChannels(); }

void LaChannelSetting::BuildForm() {
  setObjectName("LaChannelSetting");
  setAccessibleName("LaChannelSetting");
  resize(296, 320);
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(
      "QPushButton, QToolButton { background-color: white; border: 1px solid rgb(160,160,160); "
      "border-radius: 3px; "
      "padding: 2px; }"
      "QPushButton:pressed, QToolButton:pressed { background-color: rgb(160,160,160); }"
      "QPushButton:hover, QToolButton:hover { background-color: rgb(180,180,180); }"
      "QLineEdit, QListView, QComboBox, QMenu { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 rgb(225,225,225), stop:1 white); border: 1px solid grey; }");
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(2, 2, 2, 2);
  top->setSpacing(3);
  auto* grid = new QGridLayout();
  grid->setSpacing(3);
  int row = 0;
  auto named = [](auto* w, const char* name) {
    w->setObjectName(name);
    return w;
  };
  lbLabelName = named(new QLabel(tr("Label Name"), this), "lbLabelName");
  enLabelName = named(new QLineEdit(this), "enLabelName");
  enLabelName->setMaxLength(31);
  grid->addWidget(lbLabelName, row, 0);
  grid->addWidget(enLabelName, row++, 1, 1, 2);
  lbLabelColor = named(new QLabel(tr("Color"), this), "lbLabelColor");
  bnLabelColor = named(new QPushButton(this), "bnLabelColor");
  bnLabelColor->setIconSize(QSize(80, 20));
  grid->addWidget(lbLabelColor, row, 0);
  grid->addWidget(bnLabelColor, row++, 1, 1, 2);
  label_3 = named(new QLabel(tr("Value Display Type"), this), "label_3");
  bnValueType = named(new QPushButton(this), "bnValueType");
  grid->addWidget(label_3, row, 0);
  grid->addWidget(bnValueType, row++, 1, 1, 2);
  lbInverse = named(new QLabel(tr("Inverse Display"), this), "lbInverse");
  ckInverseDisplay = named(new QCheckBox(this), "ckInverseDisplay");
  grid->addWidget(lbInverse, row, 0);
  grid->addWidget(ckInverseDisplay, row++, 1, 1, 2);
  raSignal = named(new QRadioButton(tr("Signal"), this), "raSignal");
  bnSignalChannel = named(new QPushButton(tr("CH 0"), this), "bnSignalChannel");
  grid->addWidget(raSignal, row, 0);
  grid->addWidget(bnSignalChannel, row++, 1, 1, 2);
  raParaBus = named(new QRadioButton(tr("Group (Bus)"), this), "raParaBus");
  bnBusSetting = named(new QToolButton(this), "bnBusSetting");
  bnBusSetting->setIcon(QIcon(":/icon/res/XWT_BN_ADV.png"));
  bnBusSetting->setIconSize(QSize(16, 16));
  grid->addWidget(raParaBus, row, 0);
  grid->addWidget(bnBusSetting, row++, 2);
  raDecode = named(new QRadioButton(tr("Bus Decode"), this), "raDecode");
  cbDecode = named(new QComboBox(this), "cbDecode");
  cbDecode->setEditable(false);
  cbDecode->setMaxVisibleItems(80);
  cbDecode->setMinimumContentsLength(10);
  bnProtocolSetting = named(new QToolButton(this), "bnProtocolSetting");
  bnProtocolSetting->setIcon(QIcon(":/icon/res/XWT_BN_ADV.png"));
  bnProtocolSetting->setIconSize(QSize(16, 16));
  grid->addWidget(raDecode, row, 0);
  grid->addWidget(cbDecode, row, 1);
  grid->addWidget(bnProtocolSetting, row++, 2);
  ckSuspendDecode = named(new QCheckBox(tr("Suspend Decode"), this), "ckSuspendDecode");
  grid->addWidget(ckSuspendDecode, row++, 0, 1, 3);
  top->addLayout(grid);

  wdDSOCtrl = named(new QWidget(this), "wdDSOCtrl");
  auto* dso = new QGridLayout(wdDSOCtrl);
  dso->setContentsMargins(0, 0, 0, 0);
  lineDsoDisplay = named(new QFrame(wdDSOCtrl), "lineDsoDisplay");
  lineDsoDisplay->setFrameShape(QFrame::HLine);
  dso->addWidget(lineDsoDisplay, 0, 0, 1, 3);
  wdSyncHwSetting = named(new QWidget(wdDSOCtrl), "wdSyncHwSetting");
  auto* sync = new QHBoxLayout(wdSyncHwSetting);
  sync->setContentsMargins(0, 0, 0, 0);
  ckSyncHwSetting =
      named(new QCheckBox(tr("Sync. with capture settings"), wdSyncHwSetting), "ckSyncHwSetting");
  ckSyncHwSetting->setChecked(true);
  sync->addWidget(ckSyncHwSetting);
  dso->addWidget(wdSyncHwSetting, 1, 0, 1, 3);
  dso->addWidget(named(new QLabel(tr("VOLT DIV"), wdDSOCtrl), "label"), 2, 0);
  dso->addWidget(named(new QLabel(tr("POSITION"), wdDSOCtrl), "label_2"), 2, 2);
  bnVoltDiv = named(new QPushButton(tr("500mV"), wdDSOCtrl), "bnVoltDiv");
  bnVoltDiv->setIcon(QIcon(":/icon/res/MSO/BtnSpinIcon.png"));
  bnVoltDiv->setIconSize(QSize(18, 15));
  bnVDivL = named(new QPushButton(wdDSOCtrl), "bnVDivL");
  bnVDivL->setIcon(QIcon(":/icon/res/MSO/SineS.png"));
  bnVDivS = named(new QPushButton(wdDSOCtrl), "bnVDivS");
  bnVDivS->setIcon(QIcon(":/icon/res/MSO/SineL.png"));
  auto* divRow = new QHBoxLayout();
  divRow->addWidget(bnVoltDiv, 1);
  divRow->addWidget(bnVDivL);
  divRow->addWidget(bnVDivS);
  dso->addLayout(divRow, 3, 0, 1, 2);
  bnVoltOfs = named(new QPushButton(tr("+1.00 Scale"), wdDSOCtrl), "bnVoltOfs");
  bnVoltOfs->setIcon(QIcon(":/icon/res/MSO/BtnSpinIcon.png"));
  bnVoltOfs->setIconSize(QSize(18, 15));
  dso->addWidget(bnVoltOfs, 3, 2);
  top->addWidget(wdDSOCtrl);
  QMetaObject::connectSlotsByName(this);
}

QString LaChannelSetting::ValueTypeText(int code) const {
  for (const ValueType& v : kValueTypes)
    if (v.code == code) return tr(v.text);
  return tr(kValueTypes[0].text);
}

QString LaChannelSetting::ChannelName(int iChannel) const {
  if (m_fNumbered) return DsoChannelLabels(iChannel);
  return DsoChannelName(iChannel, m_fPodB, m_iChPerDevice);
}

int LaChannelSetting::FindDecoder(const QString& name) const {
  for (int i = 0; i < m_lstPluginNames.size(); ++i)
    if (m_lstPluginNames[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  for (int i = 0; i < m_lstDisplayNames.size(); ++i)
    if (m_lstDisplayNames[i] == name) return i;
  return -1;
}

void LaChannelSetting::BuildMenus() {
  m_pValueTypeMenu = new QMenu(this);
  m_pValueTypeMenu->setFont(bnValueType->font());
  for (const ValueType& v : kValueTypes) m_pValueTypeMenu->addAction(tr(v.text))->setData(v.code);
  bnValueType->setMenu(m_pValueTypeMenu);
  connect(m_pValueTypeMenu, &QMenu::triggered, this, &LaChannelSetting::on_ValueTypeChanged);

  m_pColourMenu = new QMenu(this);
  m_pColourMenu->setStyleSheet(QString("icon-size: 80px 20px;height: %1px; width: %2px;").arg(432).arg(84));
  for (int i = 0; i < kColourCount; ++i) {
    QPixmap pix(80, 20);
    pix.fill(LabelColour(i));
    QPainter p(&pix);
    p.setPen(Qt::darkGray);
    p.drawRect(0, 0, 79, 19);
    m_pColourMenu->addAction(QIcon(pix), QString());
  }
  bnLabelColor->setMenu(m_pColourMenu);
  connect(m_pColourMenu, &QMenu::triggered, this, &LaChannelSetting::onbnColorMenu_clicked);

  cbDecode->addItem("---");
  m_fDecodersAvailable = !m_lstDisplayNames.isEmpty();
  for (const QString& name : m_lstDisplayNames) cbDecode->addItem(name);

  m_pChannelMenu = new QMenu(this);
  const int podB = m_fPodB ? 1 : 0;
  if (m_iChPerDevice < 1) {
    for (int j = 0; j < m_iTotalChannels / 32 - podB; ++j) {
      QMenu* pod = m_pChannelMenu->addMenu(tr("POD ") + QChar('A' + j + podB));
      for (int k = 0; k < 32; ++k) pod->addAction(ChannelName(32 * j + k))->setData(32 * j + k);
    }
  } else {
    for (int d = 0; d < m_iTotalChannels / m_iChPerDevice; ++d) {
      for (int j = 0; j < m_iPodsPerDevice - podB; ++j) {
        QString title = QString("POD %1").arg(QChar('A' + j + podB));
        if (d > 0) title += "'";
        QMenu* pod = m_pChannelMenu->addMenu(title);
        const int first = 32 * (j + podB) + d * m_iChPerDevice;
        for (int c = first; c < first + 32 && c < m_iTotalChannels; ++c)
          pod->addAction(ChannelName(c))->setData(c);
      }
    }
  }
  QMenu* ext = m_pChannelMenu->addMenu(tr("EXT DSO"));
  for (int k = 1; k <= 4; ++k) ext->addAction(QString("EXT DSO CH %1").arg(k))->setData(kExtDsoBit + k - 1);
  bnSignalChannel->setMenu(m_pChannelMenu);
  connect(m_pChannelMenu, &QMenu::triggered, this, &LaChannelSetting::onbnChannelMenu_clicked);

  m_pVoltDivMenu = new QMenu(this);
  for (int i = kVoltDivSteps - 1; i >= 0; --i)
    m_pVoltDivMenu->addAction(FormatVoltageScaled(double(kVoltDiv[i]), 1000))->setData(kVoltDiv[i]);
  m_pVoltDivMenu->addSeparator();
  m_pVoltDivMenu->addAction(tr("Customize") + "...");
  bnVoltDiv->setMenu(m_pVoltDivMenu);
  connect(m_pVoltDivMenu, &QMenu::triggered, this, &LaChannelSetting::onbnVoltDivMenu_clicked);
  m_pVoltOfsMenu = new QMenu(this);
  for (int n = 100; n >= -100; n -= 10)
    m_pVoltOfsMenu->addAction(QString(n > 0 ? "+" : "") + QString::number(n / 10) + " " + tr("Div"))
        ->setData(n);
  m_pVoltOfsMenu->addSeparator();
  m_pVoltOfsMenu->addAction(tr("Customize") + "...");
  bnVoltOfs->setMenu(m_pVoltOfsMenu);
  connect(m_pVoltOfsMenu, &QMenu::triggered, this, &LaChannelSetting::onbnVoltOfsMenu_clicked);
}

void LaChannelSetting::LoadLabel(LPCHINFO lpChInfo) {
  raDecode->setEnabled(m_fDecodersAvailable);
  if (lpChInfo) m_Work.Assign(lpChInfo);
  // Without decoders a decode label can only be edited as the group it
  // decodes; the caller's record is left alone until a change is sent.
  if (m_Work.type == CHINFO::kProtocol && !m_fDecodersAvailable) m_Work.type = CHINFO::kBus;
  const int kind = m_Work.type;
  const bool signalKind = kind == CHINFO::kChannel || kind == CHINFO::kDso || kind == CHINFO::kAnalog;
  bnValueType->setText(ValueTypeText(m_Work.radix));
  enLabelName->setText(QString::fromUtf8(m_Work.name, int(qstrnlen(m_Work.name, sizeof m_Work.name))));
  raDecode->setChecked(kind == CHINFO::kProtocol);
  raParaBus->setChecked(kind == CHINFO::kBus);
  raSignal->setChecked(signalKind);
  ckInverseDisplay->setChecked((m_Work.flags & CHINFO::kFlagInverted) && kind == CHINFO::kChannel);
  ckSyncHwSetting->setChecked(m_Work.flags & CHINFO::kFlagAnalogLinked);
  const QList<QAction*> colours = m_pColourMenu->actions();
  if (m_Work.colour >= 0 && m_Work.colour < colours.size()) {
    bnLabelColor->setIcon(colours[m_Work.colour]->icon());
    bnLabelColor->setText(colours[m_Work.colour]->text() + "  ");
  }
  if (signalKind && m_Work.channelCount > 0) {
    bnSignalChannel->setText(ChannelName(m_Work.channels[0]));
  } else if (m_pSaved && m_pSaved[0].type == CHINFO::kChannel && m_pSaved[0].channelCount > 0 &&
             m_pSaved[0].channels) {
    const int c = m_pSaved[0].channels[0];
    int sub = qMax(0, c / 32);
    if (m_fPodB && sub > 0) --sub;
    const QList<QAction*> pods = m_pChannelMenu->actions();
    QString text;
    if (sub < pods.size() && pods[sub]->menu()) {
      const QList<QAction*> entries = pods[sub]->menu()->actions();
      const int k = c % 32;
      if (k >= 0 && k < entries.size())
        text = entries[k]->text();
      else if (!entries.isEmpty())
        text = entries[0]->text();
    }
    bnSignalChannel->setText(text);
  } else {
    bnSignalChannel->setText(QString());
  }
  bnSignalChannel->setEnabled(signalKind);
  bnBusSetting->setEnabled(kind == CHINFO::kBus);
  bnProtocolSetting->setEnabled(m_fDecodersAvailable && kind == CHINFO::kProtocol &&
                                m_Work.decoderIndex != -1);
  cbDecode->setEnabled(kind == CHINFO::kProtocol && m_fDecodersAvailable);
  ckInverseDisplay->setEnabled(kind == CHINFO::kChannel);
  lbInverse->setEnabled(kind == CHINFO::kChannel);
  ckSuspendDecode->setEnabled(kind == CHINFO::kProtocol);
  ckSuspendDecode->setChecked((m_Work.flags & CHINFO::kFlagDecodeOff) && kind == CHINFO::kProtocol);
  int current = 0;
  if (kind == CHINFO::kProtocol) {
    const int d = FindDecoder(QString::fromLatin1(m_Work.decoderName, int(qstrnlen(m_Work.decoderName, 16))));
    const int item = d >= 0 ? cbDecode->findText(m_lstDisplayNames.value(d)) : -1;
    current = item >= 0 ? item : cbDecode->currentIndex();
  }
  if (cbDecode->currentIndex() == current)
    on_cbDecode_currentIndexChanged(current);
  else
    cbDecode->setCurrentIndex(current);
  const bool dso = kind == CHINFO::kDso || kind == CHINFO::kAnalog;
  ShowDsoPanel(dso);
  if (dso) {
    bnVoltDiv->setText(FormatVoltageScaled(double(m_Work.analogScale), 0));
    ShowOffset(false);
  }
  wdSyncHwSetting->setVisible(kind == CHINFO::kAnalog && m_fNumbered);
}

void LaChannelSetting::ShowDsoPanel(bool show) {
  wdDSOCtrl->setVisible(show);
  lineDsoDisplay->setVisible(show);
}

void LaChannelSetting::ShowOffset(bool withPlus) {
  const double divs = m_Work.analogOffset / 10.0;
  bnVoltOfs->setText(QString(withPlus && divs > 0 ? "+" : "") + tr("%1 Div").arg(divs, 0, 'f', 2));
}

void LaChannelSetting::Emit() { emit sig_OnChInfoChanged(&m_Work); }

void LaChannelSetting::SetChannelNames(bool, const QStringList&, int) {}

void LaChannelSetting::SetLabelKind(int t) {
  if (t == m_Work.type) return;
  if (ckSuspendDecode->isChecked())
    m_Work.flags |= CHINFO::kFlagDecodeOff;
  else
    m_Work.flags &= ~CHINFO::kFlagDecodeOff;
  bool fromSaved = false;
  if (m_pSaved && (t == 0 || t == 1 || t == 2 || t == 4 || t == 5)) {
    const CHINFO& s = m_pSaved[t == 1 ? 1 : (t == 2 ? 2 : 0)];
    const bool kindFits = s.type == t || (t == 0 && (s.type == CHINFO::kDso || s.type == CHINFO::kAnalog));
    if (kindFits && s.channelCount > 0 && s.channels) {
      m_Work.SetChannels(s.channels, s.channelCount);
      m_Work.flags = s.flags;
      if (t == 0) t = s.type;
      fromSaved = true;
    }
  }
  if (!fromSaved && ((t == CHINFO::kBus) != (m_Work.type == CHINFO::kBus))) {
    const int total = qMax(1, m_iTotalChannels);
    if (t == CHINFO::kBus) {
      qint32 list[8];
      int c = m_Work.channelCount > 0 ? m_Work.channels[m_Work.channelCount - 1] : 7;
      for (int i = 0; i < 8; ++i) {
        if (c >= total) c = 0;
        list[i] = c++;
      }
      m_Work.SetChannels(list, 8);
    } else {
      const qint32 first = m_Work.channelCount > 0 ? m_Work.channels[0] : 7;
      m_Work.SetChannels(&first, 1);
    }
  }
  m_Work.type = t;
  if (t == CHINFO::kProtocol) {
    const QString text = cbDecode->currentText();
    CopyField(m_Work.decoderDisplayName, sizeof m_Work.decoderDisplayName, text.toLatin1());
    const int d = FindDecoder(text);
    CopyField(m_Work.decoderName, sizeof m_Work.decoderName,
              (d >= 0 ? m_lstPluginNames.value(d) : text).toLatin1());
  } else {
    std::memset(m_Work.decoderName, 0, sizeof m_Work.decoderName);
  }
  Emit();
}

void LaChannelSetting::on_raSignal_clicked() {
  SetLabelKind(CHINFO::kChannel);
  // The kind follows the channel the label ends with (a saved oscilloscope
  // configuration brings its own channel).
  const int first = m_Work.channelCount > 0 ? m_Work.channels[0] : 0;
  const int a =
      (first & kExtDsoBit) ? CHINFO::kDso : ((first & kDsoBit) ? CHINFO::kAnalog : CHINFO::kChannel);
  m_Work.type = a;
  bnSignalChannel->setText(ChannelName(first));
  bnSignalChannel->setEnabled(true);
  bnBusSetting->setEnabled(false);
  bnProtocolSetting->setEnabled(false);
  cbDecode->setEnabled(false);
  ckInverseDisplay->setEnabled(a == CHINFO::kChannel);
  lbInverse->setEnabled(a == CHINFO::kChannel);
  ckInverseDisplay->setChecked(a == CHINFO::kChannel && (m_Work.flags & CHINFO::kFlagInverted));
  ckSuspendDecode->setChecked(false);
  ckSuspendDecode->setEnabled(false);
}

void LaChannelSetting::on_raParaBus_clicked() {
  bnSignalChannel->setEnabled(false);
  bnProtocolSetting->setEnabled(false);
  cbDecode->setEnabled(false);
  ckInverseDisplay->setEnabled(false);
  lbInverse->setEnabled(false);
  bnBusSetting->setEnabled(true);
  ckInverseDisplay->setChecked(false);
  ckSuspendDecode->setChecked(false);
  ckSuspendDecode->setEnabled(false);
  SetLabelKind(CHINFO::kBus);
}

void LaChannelSetting::on_raDecode_clicked() {
  m_Work.decoderIndex = cbDecode->currentIndex() - 1;
  bnSignalChannel->setEnabled(false);
  bnBusSetting->setEnabled(false);
  ckInverseDisplay->setEnabled(false);
  lbInverse->setEnabled(false);
  ckInverseDisplay->setChecked(false);
  cbDecode->setEnabled(true);
  ckSuspendDecode->setEnabled(true);
  bnProtocolSetting->setEnabled(m_Work.decoderIndex != -1);
  SetLabelKind(CHINFO::kProtocol);
}

void LaChannelSetting::onbnChannelMenu_clicked(QAction* pAction) {
  if (!pAction || !pAction->data().isValid()) return;
  const int v = pAction->data().toInt();
  int kind = CHINFO::kChannel;
  if (v & kExtDsoBit)
    kind = CHINFO::kDso;
  else if (v & kDsoBit)
    kind = CHINFO::kAnalog;
  m_Work.type = kind;
  if (kind != CHINFO::kChannel && m_Work.analogScale == 0) m_Work.analogScale = 1000000;
  if (m_Work.channelCount > 0)
    m_Work.channels[0] = v;
  else
    m_Work.SetChannels(&v, 1);
  Emit();
  bnSignalChannel->setText(ChannelName(v));
  const bool dso = kind != CHINFO::kChannel;
  ShowDsoPanel(dso);
  if (dso) {
    bnVoltDiv->setText(FormatVoltageScaled(double(m_Work.analogScale), 0));
    ShowOffset(false);
  }
  adjustSize();
}

void LaChannelSetting::onbnColorMenu_clicked(QAction* pAction) {
  if (!pAction) return;
  m_Work.colour = m_pColourMenu->actions().indexOf(pAction);
  Emit();
  bnLabelColor->setIcon(pAction->icon());
  bnLabelColor->setText(pAction->text() + "  ");
}

void LaChannelSetting::on_ValueTypeChanged(QAction* pAction) {
  if (!pAction) return;
  m_Work.radix = pAction->data().toInt();
  bnValueType->setText(pAction->text());
  Emit();
}

void LaChannelSetting::onLabelNameChanged() {
  QString t = enLabelName->text();
  const QString old = QString::fromUtf8(m_Work.name, int(qstrnlen(m_Work.name, sizeof m_Work.name)));
  if (t.isEmpty()) {
    enLabelName->setText(old);
    return;
  }
  while (t.toUtf8().size() >= int(sizeof m_Work.name)) t.chop(1);
  if (t == old) return;
  CopyField(m_Work.name, sizeof m_Work.name, t.toUtf8());
  Emit();
}

void LaChannelSetting::on_enLabelName_editingFinished() { onLabelNameChanged(); }

void LaChannelSetting::on_enLabelName_returnPressed() { onLabelNameChanged(); }

void LaChannelSetting::on_ckInverseDisplay_clicked() {
  if (ckInverseDisplay->isChecked())
    m_Work.flags |= CHINFO::kFlagInverted;
  else
    m_Work.flags &= ~CHINFO::kFlagInverted;
  Emit();
}

void LaChannelSetting::on_ckSyncHwSetting_clicked() {
  if (ckSyncHwSetting->isChecked())
    m_Work.flags |= CHINFO::kFlagAnalogLinked;
  else
    m_Work.flags &= ~CHINFO::kFlagAnalogLinked;
  Emit();
}

void LaChannelSetting::on_ckSuspendDecode_clicked() {
  if (ckSuspendDecode->isChecked()) {
    m_Work.flags |= CHINFO::kFlagDecodeOff;
    Emit();
    return;
  }
  m_Work.flags &= ~CHINFO::kFlagDecodeOff;
  Emit();
  m_fBusy = true;
  emit sig_bnLaProtocolSetting_clicked();
}

void LaChannelSetting::on_cbDecode_currentIndexChanged(int index) {
  m_Work.decoderIndex = index - 1;
  if (m_Work.type == CHINFO::kProtocol && index >= 0) {
    const QString text = cbDecode->itemText(index);
    CopyField(m_Work.decoderDisplayName, sizeof m_Work.decoderDisplayName, text.toLatin1());
    const int d = FindDecoder(text);
    CopyField(m_Work.decoderName, sizeof m_Work.decoderName,
              (d >= 0 ? m_lstPluginNames.value(d) : QString("---")).toLatin1());
    const bool wasBusy = m_fBusy;
    m_fBusy = true;
    Emit();
    m_fBusy = wasBusy;
  }
  bnProtocolSetting->setEnabled(m_Work.decoderIndex != -1);
}

void LaChannelSetting::on_cbDecode_activated(int index) {
  if (index > 0 && m_Work.type == CHINFO::kProtocol) AddRecentProtocol(cbDecode->itemText(index));
}

void LaChannelSetting::on_bnProtocolSetting_clicked() {
  close();
  emit sig_bnLaProtocolSetting_clicked();
}

void LaChannelSetting::on_bnBusSetting_clicked() {
  m_fBusy = true;
  m_CloseTimer.stop();
  hide();
  auto* dialog = new LaBusSetting(&m_Work, m_iTotalChannels, m_iPodsPerDevice, m_fPodB, parentWidget());
  if (dialog->exec() == QDialog::Accepted) Emit();
  delete dialog;
  // Hidden and busy, the popup waits for the area's next close request.
  m_CloseTimer.start();
}

void LaChannelSetting::SetVoltDiv(qint64 microvolts) {
  m_Work.analogScale = microvolts;
  bnVoltDiv->setText(FormatVoltageScaled(double(microvolts), 0));
  Emit();
}

void LaChannelSetting::on_bnVDivL_clicked() {
  for (qint64 step : kVoltDiv)
    if (step > m_Work.analogScale) {
      SetVoltDiv(step);
      return;
    }
}

void LaChannelSetting::on_bnVDivS_clicked() {
  for (int i = kVoltDivSteps - 1; i >= 0; --i)
    if (kVoltDiv[i] < m_Work.analogScale) {
      SetVoltDiv(kVoltDiv[i]);
      return;
    }
}

void LaChannelSetting::onbnVoltDivMenu_clicked(QAction* pAction) {
  if (!pAction) return;
  qint64 value = 0;
  if (pAction->data().isValid()) {
    value = pAction->data().toLongLong();
  } else {
    m_fBusy = true;
    bool ok = false;
    value = ZqInputDialog::GetInt(this, tr("VOLT Div"), tr("Input VOLT Div Value"), QPixmap(),
                                  m_Work.analogScale, 1000, 1000000000, &ok);
    m_fBusy = false;
    if (!ok) return;
  }
  SetVoltDiv(value);
}

void LaChannelSetting::onbnVoltOfsMenu_clicked(QAction* pAction) {
  if (!pAction) return;
  if (pAction->data().isValid()) {
    m_Work.analogOffset = pAction->data().toInt();
  } else {
    m_fBusy = true;
    bool ok = false;
    const double v = ZqInputDialog::GetDouble(this, tr("Voltage Offset"), tr("Input Voltage Offset Value"),
                                              QPixmap(), m_Work.analogOffset / 10.0, -100.0, 100.0, 1, &ok);
    m_fBusy = false;
    if (!ok) return;
    m_Work.analogOffset = qint32(v * 10);
  }
  ShowOffset(true);
  Emit();
}

bool LaChannelSetting::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel) {
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (watched == bnVoltDiv) {
      delta > 0 ? on_bnVDivL_clicked() : on_bnVDivS_clicked();
    } else if (watched == bnVoltOfs) {
      m_Work.analogOffset += delta > 0 ? 1 : -1;
      ShowOffset(true);
      Emit();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LaChannelSetting::enterEvent(QEvent* event) {
  m_fMouseInside = true;
  m_CloseTimer.stop();
  QWidget::enterEvent(event);
}

void LaChannelSetting::leaveEvent(QEvent* event) {
  m_fMouseInside = false;
  m_CloseTimer.start(500);
  QWidget::leaveEvent(event);
}

void LaChannelSetting::CloseAndDelete() {
  m_CloseTimer.stop();
  close();
  deleteLater();
}

void LaChannelSetting::on_CloseTimer() {
  if (m_fMouseInside || m_fBusy) return;
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (w->accessibleName() == "LaChannelSetting") return;
  CloseAndDelete();
}

void LaChannelSetting::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (!m_fMouseInside) {
    close();
    deleteLater();
  }
}

void LaChannelSetting::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    m_fCancelled = true;
    CloseAndDelete();
    return;
  }
  if (event->key() == Qt::Key_Delete && parentWidget()) {
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
    QApplication::sendEvent(parentWidget(), &copy);
    return;
  }
  event->ignore();
}

void LaChannelSetting::closeEvent(QCloseEvent* event) {
  if (m_fBusy) {
    event->ignore();
    return;
  }
  if (!m_fCancelled) Emit();
  // Closing once is enough: focus-out and the timer may ask again.
  m_fCancelled = true;
  event->accept();
}

void LaChannelSetting::on_ForceClose() {
  m_fCancelled = true;
  CloseAndDelete();
}

void LaChannelSetting::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPixmap pix(wdDSOCtrl->isVisible() ? ":/image/res/LaChSetBG_l.png" : ":/image/res/LaChSetBG_s.png");
  if (pix.width() > 2 && pix.height() > 2)
    p.drawPixmap(rect(), pix, pix.rect().adjusted(1, 1, -1, -1));
  else
    p.fillRect(rect(), QColor(240, 240, 240));
}
