// The right-button menus of the waveform area (label column, dragged time
// range, column captions), the Time/Div menu, zooming to a dragged range and
// the keys.
#include "la/waveform/WaveformArea.h"

#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "device/wfm/WfmDataStore.h"
#include "la/waveform/LogicRowPainter.h"
#include "la/waveform/WaveDrawContext.h"
#include "la/waveform/WaveformPageLink.h"
#include "la/waveform/WaveformTimeScale.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/zQMessageBox.h"

#include <QAction>
#include <QCursor>
#include <QFile>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QReadLocker>

#include <map>
#include <vector>

namespace {

// Flag-word bits that enable the entries.
constexpr int kRowSelected = 0x01;
constexpr int kBusSelected = 0x02;
constexpr int kTwoSelected = 0x04;
constexpr int kHasDecoders = 0x08;
constexpr int kHasRows = 0x10;
constexpr int kNotCapturing = 0x40;
constexpr int kEditingPage = 0x100;

struct MenuEntry {
  int menu;
  int mask;
  int id;  // -1 separator
  const char* text;
  const char* icon;
};

const MenuEntry kEntries[] = {
    {0, 0x40, 0, QT_TRANSLATE_NOOP("WaveformArea", "Add Label"), ":/icon/res/XWT_AddLabel.png"},
    {0, 0x40, 1, QT_TRANSLATE_NOOP("WaveformArea", "Add Parallel Bus"), nullptr},
    {0, 0x48, 2, QT_TRANSLATE_NOOP("WaveformArea", "Add Protocol Decode"), nullptr},
    {0, 0x40, 3, QT_TRANSLATE_NOOP("WaveformArea", "Add All Labels"), nullptr},
    {0, 0, -1, nullptr, nullptr},
    {0, 0x41, 4, QT_TRANSLATE_NOOP("WaveformArea", "Delete Label"), ":/icon/res/XWT_DelLabel.png"},
    {0, 0x50, 5, QT_TRANSLATE_NOOP("WaveformArea", "Delete All Labels"), nullptr},
    {0, 0, -1, nullptr, nullptr},
    {0, 0x44, 6, QT_TRANSLATE_NOOP("WaveformArea", "Combine Selected Labels"),
     "://Cursor//res//Cursor//Cur_Combine.png"},
    {0, 0x42, 7, QT_TRANSLATE_NOOP("WaveformArea", "Decompose Selected Label"), nullptr},
    {0, 0, -1, nullptr, nullptr},
    {0, 0x41, 8, QT_TRANSLATE_NOOP("WaveformArea", "Add a Copy of Selected Label(s)"), nullptr},
    {0, 0x40, 9, QT_TRANSLATE_NOOP("WaveformArea", "Import channel label from CSV"), nullptr},
    {1, 0, 10, QT_TRANSLATE_NOOP("WaveformArea", "Zoom Area"), ":/icon/res/ZoomIn.png"},
    {2, 0, 11, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Channel"), nullptr},
    {2, 0, 12, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Value"), nullptr},
    {2, 0x100, 13, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Trigger"), nullptr},
    {2, 0x100, 14, QT_TRANSLATE_NOOP("WaveformArea", "Show/Hide Activity"), nullptr},
};

// The highest time/div index; the maximum index may name one past it.
constexpr int kLastTimeDivIdx = 50;

}  // namespace

void WaveformArea::ShowRightButtonMenu(QPoint pos, int iType) {
  if (m_iPageType == 2) return;
  if (!m_pRBtnMenu) {
    m_pRBtnMenu = new QMenu(this);
    m_pRBtnMenu->setObjectName("menuRightButton");
    m_pRBtnMenu->setFont(font());
    connect(m_pRBtnMenu, &QMenu::triggered, this, &WaveformArea::onRBtnMenuClicked);
  }
  m_pRBtnMenu->clear();
  for (QMenu* old : m_pRBtnMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
    old->deleteLater();
  int flags = 0;
  bool busSelected = false;
  for (int r = 0; r < m_Rows.count; ++r)
    busSelected = busSelected || (m_Rows.selected.test(size_t(r)) && m_Rows.labels[r].type == CHINFO::kBus);
  const size_t selected = m_Rows.selected.count();
  if (selected > 0) flags |= kRowSelected;
  if (busSelected) flags |= kBusSelected;
  if (selected >= 2) flags |= kTwoSelected;
  if (!m_Catalogue.IsEmpty()) flags |= kHasDecoders;
  if (m_Rows.count > 0) flags |= kHasRows;
  if (!IsCapturing()) flags |= kNotCapturing;
  if (IsLabelEditPage()) flags |= kEditingPage;
  for (const MenuEntry& e : kEntries) {
    if (e.menu != iType) continue;
    if (e.id < 0) {
      m_pRBtnMenu->addSeparator();
      continue;
    }
    const QString text = tr(e.text);
    const bool enabled = (flags & e.mask) == e.mask;
    if (e.mask & kHasDecoders) {
      QMenu* sub = m_pRBtnMenu->addMenu(text);
      sub->setObjectName("menuRBtnProtocolDecode");
      sub->setEnabled(enabled);
      if (enabled) {
        ProtocolPickerWidget* picker = ShowProtocolPicker(sub, m_Catalogue.displayNames);
        connect(picker, &ProtocolPickerWidget::sig_ProtocolSelected, this, &WaveformArea::onProtocolPicked);
      }
      continue;
    }
    QAction* action = e.icon ? m_pRBtnMenu->addAction(QIcon(e.icon), text) : m_pRBtnMenu->addAction(text);
    action->setData(e.id);
    action->setEnabled(enabled);
  }
  if (!m_pRBtnMenu->isEmpty()) m_pRBtnMenu->popup(pos);
}

void WaveformArea::onRBtnMenuClicked(QAction* pAction) {
  if (!pAction || pAction->data().type() != QVariant::Int) return;
  const int id = pAction->data().toInt();
  if (id < 0 || id > 14) return;
  if (id <= 9 && RefuseEditWhileCapturing()) return;
  switch (id) {
    case 0:
      onAddDefaultLabel(true);
      break;
    case 1:
      onAddDefaultParallelBus(true);
      break;
    case 2:
      onAddDefaultProtocol(pAction->text());
      break;
    case 3:
      for (int k = 0; k < m_iChannelCount; ++k) {
        m_fBulkLabelChange = k < m_iChannelCount - 1;
        onAddDefaultLabel(false);
      }
      m_fBulkLabelChange = false;
      UpdateScrollBars(false);
      break;
    case 4:
      onDeleteBnClicked();
      break;
    case 5: {
      if (m_Rows.count < 2) {
        onDeleteBnClicked();
        break;
      }
      zQMessageBox box(this);
      box.setWindowTitle(tr("Warning"));
      box.SetIcon(QMessageBox::Warning);
      box.SetExtraText(tr("Do you wish to delete all labels?"));
      QPushButton* yes = box.AddButton(tr("Yes"), QMessageBox::YesRole);
      QPushButton* no = box.AddButton(tr("No"), QMessageBox::NoRole);
      for (QPushButton* b : {yes, no}) {
        b->setFont(QFont("Arial", 9));
        b->setMinimumWidth(80);
      }
      yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
      no->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
      if (box.exec() == QMessageBox::YesRole) DeleteAllLabels();
      break;
    }
    case 6:
      for (int r = 0; r < m_Rows.count; ++r) {
        if (m_Rows.selected.test(size_t(r))) {
          MergeSelectedLabels(r);
          break;
        }
      }
      break;
    case 7:
      for (int r = m_Rows.count - 1; r >= 0; --r) {
        if (m_Rows.selected.test(size_t(r)) && m_Rows.labels[r].type == CHINFO::kBus) DecomposeLabel(r);
      }
      break;
    case 8:
      DuplicateSelectedLabels();
      break;
    case 9:
      m_iCsvRow = 0;
      onLableBtnImportFromCSVClicked();
      break;
    case 10:
      ZoomToTimeRange(XToTime(m_ptRBtnPress.x()), XToTime(m_ptRBtnCur.x()));
      break;
    default: {
      const int column = id - 11;
      m_fShowColumn[column] = !m_fShowColumn[column];
      for (int k = 0; k < WaveformLayout::kColumns; ++k) WriteEnvSetting(11 + k, m_fShowColumn[k] ? 1 : 0);
      RecalcLayout(true);
      update();
      break;
    }
  }
  RelayoutLabels();
}

void WaveformArea::ZoomToTimeRange(quint64 t1, quint64 t2) {
  const quint64 range = t1 > t2 ? t1 - t2 : t2 - t1;
  m_fDragBoxShown = false;
  m_NewtonTimer.stop();
  if (!m_pPageLink) return;
  const quint64 floor = PsPerSample() / 100;
  const double divisions = double(m_Layout.waveform.width()) / m_View.divWidth;
  int index = qMin(m_View.timeDivIdx, kLastTimeDivIdx);
  while (index > 0 && double(range) < double(WaveformTimeScale::TimeDivValue(index)) * divisions &&
         floor < WaveformTimeScale::TimeDivValue(index))
    --index;
  index = qMin(index + 1, kLastTimeDivIdx);
  const qint64 span = qint64(double(WaveformTimeScale::TimeDivValue(index)) * divisions + 0.5);
  const qint64 centre = qint64((t1 + t2) / 2);
  m_View.timeDivIdx = index;
  m_View.width = qMax<qint64>(1, span);
  m_View.start = qMax<qint64>(0, centre - span / 2);
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

void WaveformArea::BuildTimeDivMenu() {
  if (!m_pTimeDivMenu) {
    m_pTimeDivMenu = new QMenu(this);
    m_pTimeDivMenu->setObjectName("menuTimeDiv");
    connect(m_pTimeDivMenu, &QMenu::triggered, this, &WaveformArea::onTimeDivMenuClicked);
  }
  const quint64 psPerSample = PsPerSample();
  if (!m_pPageLink || psPerSample == 0) return;
  m_pTimeDivMenu->clear();
  // 0 names a view without records; records stored since make it stale.
  if (m_View.maxTimeDivIdx < 0 || (m_View.maxTimeDivIdx == 0 && m_pWfmData->Count() > 0))
    UpdateMaxTimeDivIdx();
  // The maximum index can name the step past the table's last one.
  const int last = qMin(m_View.maxTimeDivIdx, kLastTimeDivIdx);
  for (int i = 0; i <= last; ++i) {
    const quint64 value = WaveformTimeScale::TimeDivValue(i);
    if ((i % 3 == 0 || i == last) && value > psPerSample / 100 && value > 10000)
      m_pTimeDivMenu->addAction(FormatTimeText(value))->setData(i);
  }
}

void WaveformArea::onTimeDivMenuClicked(QAction* pAction) {
  if (!pAction) return;
  const int index = qBound(0, pAction->data().toInt(), kLastTimeDivIdx);
  const qint64 span = qint64(double(m_Layout.waveform.width()) / m_View.divWidth *
                                 double(WaveformTimeScale::TimeDivValue(index)) +
                             0.5);
  const qint64 start = m_View.start + m_View.width / 2 - span / 2;
  m_View.timeDivIdx = index;
  m_View.width = qMax<qint64>(1, span);
  m_View.start = qMax<qint64>(0, start);
  m_fRedrawAll = true;
  update();
  emit sig_DisplayRangeChange();
}

void WaveformArea::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  const bool ctrl = mods & Qt::ControlModifier;
  const bool shift = mods & Qt::ShiftModifier;
  const int key = event->key();
  const QPoint pointer = mapFromGlobal(QCursor::pos());
  if (key == Qt::Key_F2 && ctrl) {
    if (!RefuseEditWhileCapturing()) onForceStopDecode();
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z && shift && !ctrl) {
    SnapCursorToEdge(pointer, key - Qt::Key_A);
    emit sig_CursorUpdate(&m_CursorInfo);
  } else if (key >= Qt::Key_A && key <= Qt::Key_Z && !ctrl && !shift) {
    const int cursor = key - Qt::Key_A;
    if (!m_CursorInfo.enabled[cursor]) return;
    m_NewtonTimer.stop();
    const qint64 t = m_CursorInfo.time[cursor];
    const qint64 half = m_View.width / 2;
    const qint64 end = m_View.lastTimestamp;
    if (m_pWfmData->Count() == 0 || t < half)
      m_View.start = 0;
    else
      m_View.start = (t + half > end ? end : t) - half;
    m_fRedrawAll = true;
    update();
    emit sig_DisplayRangeChange();
  } else if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus) {
    ZoomByWheel(key == Qt::Key_Minus ? -120 : 120, pointer.x());
  } else if (key == Qt::Key_Delete) {
    if (IsLabelEditPage()) {
      emit sig_CloseChSetting();
      onDeleteBnClicked();
    }
  } else if (key == Qt::Key_Escape) {
    const bool dragging = m_iRowResize >= 0 || m_fLabelColResize || m_iColResize >= 0 || m_iDragCursor >= 0 ||
                          m_iDragAnalog >= 0 || m_fDragLabels || m_fClickInLabel;
    if (!dragging) {
      QWidget::keyPressEvent(event);
      return;
    }
    m_iRowResize = -1;
    m_fLabelColResize = false;
    m_iColResize = -1;
    m_iDragCursor = -1;
    m_iDragAnalog = -1;
    m_fDragLabels = m_fDragMoved = m_fClickInLabel = false;
    m_iDragSrcLabel = -1;
    setCursor(Qt::ArrowCursor);
  } else if (key == Qt::Key_F12 && shift) {
    WritePulseStatistics();
  } else if (key == Qt::Key_F3 && ctrl) {
    bool ok = false;
    const int label = QInputDialog::getInt(this, tr("Input Label Index"), tr("Label Index = ?"), 0, 0,
                                           qMax(0, m_Rows.count - 1), 1, &ok);
    if (!ok) return;
    const int type = QInputDialog::getInt(
        this, tr("Input Pulse Type"),
        "CM_PULSE_HIGH = 0\r\nCM_PULSE_LOW = 1\r\nCM_PULSE_ALL = 2\r\nPulse Type = ?", 0, 0, 2, 1, &ok);
    if (!ok) return;
    const int width = QInputDialog::getInt(this, tr("Input Pulse Width"), tr("Pulse Width < ? (ps)"), 1, 1,
                                           1000000, 1, &ok);
    if (!ok) return;
    onCursorMoveByPulseWidth(1, 1, 20, true, label, type, 1, width, width);
  } else if (ctrl && key == Qt::Key_9) {
    for (bool& on : m_CursorInfo.enabled) on = false;
    update();
  } else if (ctrl && key == Qt::Key_0) {
    for (int c : {0, 1, 2, 3, 4, int('T' - 'A')}) m_CursorInfo.enabled[c] = true;
    update();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void WaveformArea::WritePulseStatistics() {
  int level = -1;  // -1 all, 1 high, 0 low
  char letter = 0;
  const QString title = tr("Start Pulse Calculation");
  if (QMessageBox::question(this, title, tr("Measure All Pulse?")) == QMessageBox::Yes) {
    letter = 'A';
  } else if (QMessageBox::question(this, title, tr("Measure High Pulse?")) == QMessageBox::Yes) {
    letter = 'H';
    level = 1;
  } else if (QMessageBox::question(this, title, tr("Measure Low Pulse?")) == QMessageBox::Yes) {
    letter = 'L';
    level = 0;
  } else {
    return;
  }
  const qint64 n = m_pWfmData->Count();
  WaveDrawContext ctx;
  ctx.store = m_pWfmData.get();
  LogicRowPainter logic(ctx);
  for (int r = 0; r < m_Rows.count; ++r) {
    const CHINFO& c = m_Rows.labels[r];
    if (!m_Rows.selected.test(size_t(r)) || c.type != CHINFO::kChannel || c.channelCount < 1 || !c.channels)
      continue;
    const int channel = c.channels[0];
    if (channel < 0 || channel >= kMaxChannels) continue;
    // Widths in the order they first appear, with their counts.
    std::vector<qint64> order;
    std::map<qint64, qint64> counts;
    {
      QReadLocker locker(&m_pWfmData->lock);
      int previous = n > 0 ? logic.Bit(0, channel) : 0;
      qint64 lastChange = -1;
      for (qint64 i = 1; i < n; ++i) {
        const int bit = logic.Bit(i, channel);
        if (bit == previous) continue;
        const qint64 t = qint64(m_pWfmData->TimeStampAt(i));
        if (lastChange >= 0 && (level < 0 || previous == level)) {
          const qint64 width = t - lastChange;
          if (counts[width]++ == 0) order.push_back(width);
        }
        lastChange = t;
        previous = bit;
      }
    }
    // In this instance's own temporary folder, as a new file: never through
    // a link someone left there.
    const QString path = GetWorkTempDirectory() + QString::asprintf("Ch%d_Calculate_%c.csv", channel, letter);
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      ShowMainWindowMessage(this, tr("Cannot write %1").arg(path));
      continue;
    }
    file.write("Time(ps),Count\n");
    for (qint64 width : order) file.write(QString::asprintf("%lld,%lld\n", width, counts[width]).toLatin1());
  }
}
