// The acquisition controls of the LA capture tab: the sample-rate and
// trigger menus, the clock mode with its external clock speed, and the
// capture settings the page reports back.
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include "core/ValueFormat.h"
#include "device/capture/DeviceCapabilities.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/toolbar/MySeparateAction.h"
#include "trigger/record/TriggerTypeNames.h"
#include "widgets/MyWidgetAction.h"

namespace {
const char* const kClockShortTexts[] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(Default) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 1) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 0) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Rising) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Falling) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Changing) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Advanced) "),
};
constexpr int kClockModeCount = 7;
bool IsSyncMode(int mode) { return mode >= 3 && mode <= 6; }

// The state clock of groups 220 and 225 runs at 400 MHz, the others' at 333 MHz.
constexpr qint64 kSyncRate = 333000000;
constexpr qint64 kSyncRateFast = 400000000;

QString FrequencyText(qint64 rate) { return FormatFrequency(double(rate), 1); }
QString PeriodText(qint64 rate) {
  return rate > 0 ? FormatTimeValue(1e12 / double(rate), 3, true) : QString();
}
}  // namespace

const qint64 LaToolBar::kSampleRateTable[] = {4800000000LL, 4000000000LL,
                                              2400000000LL, 2000000000LL,
                                              1000000000LL, 500000000LL,
                                              250000000LL,  200000000LL,
                                              100000000LL,  50000000LL,
                                              20000000LL,   10000000LL,
                                              5000000LL,    2000000LL,
                                              1000000LL,    500000LL,
                                              200000LL,     100000LL,
                                              50000LL,      20000LL,
                                              10000LL,      0};

int LaToolBar::SampleRateTableIndex(qint64 rate) {
  for (int i = 0; kSampleRateTable[i] != 0; ++i)
    if (kSampleRateTable[i] == rate) return i;
  return -1;
}

int LaToolBar::TriggerTypeRank(int iType) {
  switch (iType) {
    case 0:
      return 11;
    case 2:
      return 10;
    case 3:
      return 9;
    case 4:
      return 8;
    case 5:
      return 7;
    case 6:
      return 6;
    case 42:
      return 5;
    case 7:
      return 4;
    case 1:
      return 3;
    case 41:
      return 2;
    case 43:
      return 1;
    default:
      return 0;
  }
}

qint64 LaToolBar::PageMaxSampleRate() const {
  return m_Queries.maxSampleRate ? m_Queries.maxSampleRate() : 2400000000LL;
}
qint64 LaToolBar::PageMinSampleRate() const {
  return m_Queries.minSampleRate ? m_Queries.minSampleRate() : 10000;
}
QList<int> LaToolBar::TriggerFirmwareIds() const {
  return m_Queries.triggerFirmwareIds ? m_Queries.triggerFirmwareIds() : QList<int>();
}
QList<int> LaToolBar::CaptureFirmwareIds() const {
  return m_Queries.captureFirmwareIds ? m_Queries.captureFirmwareIds() : QList<int>();
}

int LaToolBar::CheckedClockMode() const {
  if (!m_pClkModeMenu) return 0;
  const QList<QAction*> actions = m_pClkModeMenu->actions();
  for (int i = 0; i < actions.size(); ++i)
    if (actions[i]->isChecked()) return i;
  return 0;
}

void LaToolBar::RebuildSampleRateMenu() {
  qint64 current = 200000000;
  if (m_pSampleRateMenu && m_iSampleRateIndex >= 0 && m_iSampleRateIndex < kSampleRateCount)
    current = kSampleRateTable[m_iSampleRateIndex];
  if (!m_pSampleRateMenu) {
    m_pSampleRateMenu = new QMenu(this);
    m_pUi->bnSampleRate->setMenu(m_pSampleRateMenu);
    connect(m_pSampleRateMenu, &QMenu::triggered, this, &LaToolBar::onbnSampleRateMenu_clicked);
  }
  m_pSampleRateMenu->clear();
  qint64 upper = PageMaxSampleRate();
  qint64 lower = PageMinSampleRate();
  if (MultiInstrument()) upper = std::min<qint64>(upper, 250000000);
  qint64 fixed = 0;
  if (m_pClkModeMenu && CheckedClockMode() != 0) {
    fixed = m_Queries.modelGroup220Or225 && m_Queries.modelGroup220Or225() ? kSyncRateFast : kSyncRate;
    upper = lower = fixed;
  }
  const bool reselect = current > upper || current < lower || m_iSampleRateIndex == -1;
  auto add = [this](qint64 rate) {
    auto* entry = new MyWidgetAction(FrequencyText(rate), "(" + PeriodText(rate) + ")", m_pSampleRateMenu);
    entry->setText(FrequencyText(rate) + " (" + PeriodText(rate) + ")");
    entry->setData(rate);
    m_pSampleRateMenu->addAction(entry);
  };
  if (fixed) {
    add(fixed);
  } else {
    for (int i = 0; kSampleRateTable[i] != 0; ++i)
      if (kSampleRateTable[i] <= upper && kSampleRateTable[i] >= lower) add(kSampleRateTable[i]);
  }
  const QList<QAction*> entries = m_pSampleRateMenu->actions();
  if (reselect && !entries.isEmpty()) {
    QAction* chosen = entries.first();
    for (int i = entries.size() - 1; i >= 0; --i) {
      if (entries[i]->data().toLongLong() >= current) {
        chosen = entries[i];
        break;
      }
    }
    onbnSampleRateMenu_clicked(chosen);
  }
  m_lstSampleRates.clear();
  for (QAction* a : m_pSampleRateMenu->actions()) m_lstSampleRates.append(a->data().toLongLong());
}

QList<qint64> LaToolBar::SampleRateList(bool fRebuild) {
  if (fRebuild) RebuildSampleRateMenu();
  return m_lstSampleRates;
}

void LaToolBar::onbnSampleRateMenu_clicked(QAction* pAction) {
  if (!pAction) return;
  const qint64 rate = pAction->data().toLongLong();
  m_pUi->bnSampleRate->setText(FrequencyText(rate) + " (" + PeriodText(rate) + ")");
  emit sig_SampleRateChanged(rate);
  m_iSampleRateIndex = SampleRateTableIndex(rate);
  if (m_pClkModeMenu) {
    const bool multi = MultiInstrument();
    const QList<QAction*> modes = m_pClkModeMenu->actions();
    for (int i = 0; i < modes.size(); ++i) modes[i]->setEnabled(!multi || i == 0);
  }
  UpdateEnableStates();
}

void LaToolBar::ApplyTriggerVisibility() {
  m_pUi->bnLiveMode->setVisible(m_iLaWorkMode == 3);
  m_pUi->bnTrigger->setVisible(m_iLaWorkMode != 3);
}

void LaToolBar::RebuildTriggerMenu() {
  if (!m_pPage || !m_pTrigMenu) return;
  const QList<int> triggerIds = TriggerFirmwareIds();
  const QList<int> captureIds = CaptureFirmwareIds();
  if (triggerIds.isEmpty() || captureIds.isEmpty()) return;
  const QStringList names = GetTriggerTypeNames();
  QList<int> order;
  for (int id = 0; id < names.size(); ++id) order.append(id);
  std::stable_sort(order.begin(), order.end(), [&names](int a, int b) {
    const int ra = TriggerTypeRank(a), rb = TriggerTypeRank(b);
    if (ra != rb) return ra > rb;
    return names[a].toUpper() < names[b].toUpper();
  });
  const QList<QAction*> old = m_pTrigMenu->actions();
  // An index the old menu no longer has reads as "Free Run".
  const int current = m_iTrigIndex >= 0 && m_iTrigIndex < old.size() ? old[m_iTrigIndex]->data().toInt() : 0;
  m_pTrigMenu->clear();
  QString checkedName = names.value(order.value(0));
  const bool multi = MultiInstrument();
  bool protocolCaption = false;
  for (int id : order) {
    if (multi && id != 0 && id != 2 && id != 7 && id != 41) continue;
    if (id == 51) continue;
    const bool free = id == 49 || id == 50;
    const bool supported = free || IsTriggerTypeSupported(triggerIds, id);
    const bool usable = free || IsTriggerTypeSupported(captureIds, id);
    if (!supported) continue;
    if (TriggerTypeRank(id) == 0 && !protocolCaption) {
      m_pTrigMenu->addAction(new MySeparateAction(tr("Protocol"), m_pTrigMenu));
      protocolCaption = true;
    }
    QAction* entry = m_pTrigMenu->addAction(names[id]);
    entry->setCheckable(true);
    entry->setData(id);
    if (id == current) {
      entry->setChecked(true);
      checkedName = names[id];
    }
    entry->setEnabled(usable);
  }
  m_pUi->bnTrigger->setText(tr("Trigger") + "\n" + checkedName);
  ApplyTriggerVisibility();
}

bool LaToolBar::IsTriggerTypeEnabled(int iType) const {
  if (!m_pTrigMenu || m_pTrigMenu->actions().isEmpty()) return true;
  for (QAction* a : m_pTrigMenu->actions())
    if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == iType) return a->isEnabled();
  return false;
}

void LaToolBar::on_TrigMenuClicked(QAction* pAction) {
  if (!pAction || !m_pTrigMenu || !pAction->data().isValid()) return;
  const int type = pAction->data().toInt();
  const QList<QAction*> actions = m_pTrigMenu->actions();
  for (QAction* a : actions) a->setChecked(false);
  pAction->setChecked(true);
  m_iTrigIndex = actions.indexOf(pAction);
  m_pUi->bnTrigger->setText(tr("Trigger") + "\n" + pAction->text());
  ApplyTriggerVisibility();
  if (type > 3 && type != 7 && m_pClkModeMenu && CheckedClockMode() > 2) {
    on_ClkModeSelected(nullptr);
    emit sig_ShowMsgHintOnWfmArea(
        tr("Sync. Mode doesn't support current trigger function, changed to Async. Mode") + "!");
  }
  emit sig_TrigTypeSelected(type);
  RebuildSampleRateMenu();
}

void LaToolBar::on_bnTrigger_clicked() {
  if (!m_pTrigMenu) return;
  QToolButton* b = m_pUi->bnTrigger;
  const QPoint at = m_pTrigMenu->actions().size() <= 10 ? b->rect().bottomLeft() : b->rect().topRight();
  m_pTrigMenu->popup(b->mapToGlobal(at));
}

void LaToolBar::SetClockModeIcon(int iMode) {
  m_pUi->pbExtClkMode->setIcon(
      QIcon(IsSyncMode(iMode) ? ":/icon/res/XWT_CLK_EXT.png" : ":/icon/res/XWT_CLK_INT.png"));
}

void LaToolBar::on_ClkModeSelected(QAction* pAction) {
  if (!m_pClkModeMenu) return;
  const QList<QAction*> modes = m_pClkModeMenu->actions();
  int mode = pAction ? modes.indexOf(pAction) : 0;
  if (MultiInstrument() && mode > 2) mode = 0;
  if (mode >= 0) {
    if (mode < kClockModeCount) m_pUi->pbExtClkMode->setText(tr(kClockShortTexts[mode]));
    SetClockModeIcon(mode);
  }
  const bool sync = IsSyncMode(mode);
  bool protocolChecked = false;
  if (m_pTrigMenu) {
    for (QAction* a : m_pTrigMenu->actions()) {
      if (a->isSeparator() || !a->data().isValid() || a->data().toInt() < 8) continue;
      a->setEnabled(!sync);
      if (sync && a->isChecked()) protocolChecked = true;
    }
  }
  for (int i = 0; i < modes.size(); ++i) modes[i]->setChecked(i == mode);
  auto firstTrigger = [this]() -> QAction* {
    if (!m_pTrigMenu) return nullptr;
    for (QAction* a : m_pTrigMenu->actions())
      if (!a->isSeparator() && a->data().isValid()) return a;
    return nullptr;
  };
  if (sync && pAction && m_pTrigMenu) {
    bool other = false;
    for (QAction* a : m_pTrigMenu->actions()) {
      if (!a->isChecked() || !a->data().isValid()) continue;
      const int t = a->data().toInt();
      other = other || (t > 3 && t != 7);
    }
    if (other) {
      on_TrigMenuClicked(firstTrigger());
      emit sig_ShowMsgHintOnWfmArea(
          tr("Previous selected Trigger function doesn't supported in Sync. Mode, Trigger function will now "
             "changed to Free Run") +
          "!");
    }
  }
  emit sig_UpdateClkMode(mode);
  if (protocolChecked) on_TrigMenuClicked(firstTrigger());
  m_pUi->wdExtClkSpeed->setVisible(sync);
  RebuildSampleRateMenu();
}

void LaToolBar::on_bnLiveMode_clicked() {
  QToolButton* b = m_pUi->bnLiveMode;
  QToolTip::showText(b->mapToGlobal(b->rect().bottomLeft()) + QPoint(0, 1), b->toolTip(), b);
}

void LaToolBar::UpdateExtClkSpeedRange() {
  QDoubleSpinBox* spin = m_pUi->spExtClkSpeed;
  switch (m_pUi->cbExtClkSpeed->currentIndex()) {
    case 0:
      spin->setDecimals(0);
      spin->setRange(1, 500000000);
      break;
    case 1:
      spin->setDecimals(3);
      spin->setRange(0.001, 500000);
      break;
    default:
      spin->setDecimals(3);
      spin->setRange(0.001, 500);
      break;
  }
}

void LaToolBar::on_ExtClkSpeedUnitChanged(int) {
  UpdateExtClkSpeedRange();
  emit sig_ExtClkSpeedChanged(m_pUi->spExtClkSpeed->value(), m_pUi->cbExtClkSpeed->currentIndex());
}

void LaToolBar::on_ExtClkSpeedValueChanged(double) {
  emit sig_ExtClkSpeedChanged(m_pUi->spExtClkSpeed->value(), m_pUi->cbExtClkSpeed->currentIndex());
}

void LaToolBar::on_ExtClkUpdated(double dbValue, int iUnit) {
  m_pUi->cbExtClkSpeed->setCurrentIndex(iUnit);
  UpdateExtClkSpeedRange();
  m_pUi->spExtClkSpeed->setValue(dbValue);
}

void LaToolBar::on_LaCaptureInfoUpdate(LPTRIG lpTrig, uint, qint32* piThreshold, int i32ClkMode,
                                       int i32LaWorkMode, int, bool fSchimitt, bool fThresByTip) {
  m_iLaWorkMode = i32LaWorkMode;
  RebuildTriggerMenu();
  if (lpTrig && lpTrig->triggerType() >= 0 && m_pTrigMenu) {
    m_iTrigIndex = 0;
    const QList<QAction*> actions = m_pTrigMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
      QAction* a = actions[i];
      if (a->isSeparator() || !a->data().isValid()) continue;
      if (a->data().toInt() == lpTrig->triggerType()) {
        a->setChecked(true);
        m_pUi->bnTrigger->setText(tr("Trigger") + "\n" + a->text());
        m_iTrigIndex = i;
      } else {
        a->setChecked(false);
      }
    }
  }
  ApplyTriggerVisibility();
  const uint32_t flags = lpTrig ? lpTrig->flags() : 0;
  if (lpTrig && lpTrig->sampleRate() > 0 && !(flags & 0x80u)) {
    const qint64 rate = qint64(lpTrig->sampleRate());
    m_pUi->bnSampleRate->setText(FrequencyText(rate) + " (" + PeriodText(rate) + ")");
    const int index = SampleRateTableIndex(rate);
    if (index >= 0) m_iSampleRateIndex = index;
  }
  m_fSchmitt = fSchimitt;
  m_fThresByTip = fThresByTip;
  m_pUi->bnLaThreshold->setIcon(
      QIcon(fSchimitt ? ":/icon/res/XWT_Threshold_Schmitt.png" : ":/icon/res/XWT_Threshold.png"));
  if (piThreshold) std::copy(piThreshold, piThreshold + 16, m_iThresholdMv);
  m_pUi->bnLaThreshold->setText(tr("Threshold"));
  const int mode = i32ClkMode >= 0 && i32ClkMode < kClockModeCount ? i32ClkMode : 0;
  m_pUi->pbExtClkMode->setText(tr(kClockShortTexts[mode]));
  if (m_pClkModeMenu) {
    const QList<QAction*> modes = m_pClkModeMenu->actions();
    for (int i = 0; i < modes.size(); ++i) {
      modes[i]->setChecked(i == i32ClkMode);
      modes[i]->setEnabled(true);
    }
  }
  SetClockModeIcon(i32ClkMode);
  const bool automatic = (flags & 0x2u) != 0;
  m_pUi->lbExtClkSpdAuto->setVisible(automatic);
  m_pUi->spExtClkSpeed->setVisible(!automatic);
  m_pUi->cbExtClkSpeed->setVisible(!automatic);
  m_pUi->wdExtClkSpeed->setVisible(m_iPageKind != 2 && m_iPageKind != 3 && IsSyncMode(i32ClkMode));
  UpdateQuickEnvEnables();
  RebuildTriggerMenu();
  UpdateRunStopVisibility();
  UpdateEnableStates();
}

void LaToolBar::on_LaRecLengthUpdate(QString strMemory, QString strCh, QString strIcon) {
  m_strMemory = strMemory;
  m_strCh = strCh;
  QString text = tr("Memory") + "\n" + (strMemory.isEmpty() ? tr("Logger") : strMemory);
  if (!strCh.isEmpty()) text += QString(" - %1CH").arg(strCh);
  if (!strIcon.isEmpty()) m_pUi->bnLaMemory->setIcon(QIcon(strIcon));
  m_pUi->bnLaMemory->setText(text);
  m_pUi->bnLaMemory->adjustSize();
}

void LaToolBar::on_LaCaptureInfoPicUpdate(QPixmap pixmap) {
  m_pUi->bnMsoConfig->setIcon(QIcon(pixmap));
  m_pUi->bnMsoConfig->setIconSize(pixmap.size());
  m_pUi->bnMsoConfig->setMinimumSize(m_pUi->bnMsoConfig->sizeHint());
}
