// The label column's add and delete buttons of an editing page: the add
// menu (label rows by the count, a parallel bus, a protocol decode chosen in
// the protocol picker) and what its entries add, and the delete button.
#include "la/waveform/WaveformArea.h"

#include "core/WorkDirectories.h"
#include "la/waveform/LabelSetFile.h"
#include "la/waveform/WaveformDecoder.h"
#include "widgets/ProtocolPickerWidget.h"
#include "widgets/zQMessageBox.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Data of the add menu's fixed entries; label entries carry their count.
constexpr int kAddParallelBus = 20480;
constexpr int kImportCsv = 1280;
// The label save/recall family.
constexpr int kSaveLabels = 12288;
constexpr int kDeleteSet = 8192;
constexpr int kClearAll = 4096;
constexpr int kRecallSet = 16384;
// Entries of the label save/recall family have bits here; counts never do.
constexpr int kSaveRecallBits = 0xF000;
constexpr int kMaxLabelsPerEntry = 64;

}  // namespace

void WaveformArea::BuildAddMenu() {
  m_pAddMenu->clear();
  if (m_pLabelSaveRecallMenu) {
    m_pLabelSaveRecallMenu->deleteLater();
    m_pLabelSaveRecallMenu = nullptr;
    m_pLabelDeleteMenu = nullptr;
  }
  if (m_pProtocolMenu) {
    m_pProtocolMenu->deleteLater();
    m_pProtocolMenu = nullptr;
  }
  for (int n = 1; n <= kMaxLabelsPerEntry && n <= m_iChannelCount; n *= 2)
    m_pAddMenu->addAction(tr("Add Label") + QString(" x %1").arg(n))->setData(n);
  m_pAddMenu->addAction(tr("Add Parallel Bus"))->setData(kAddParallelBus);
  if (!m_Catalogue.IsEmpty()) {
    m_pProtocolMenu = m_pAddMenu->addMenu(tr("Add Protocol Decode"));
    m_pProtocolMenu->setObjectName("menuAddProtocolDecode");
    ProtocolPickerWidget* picker = ShowProtocolPicker(m_pProtocolMenu, m_Catalogue.displayNames);
    connect(picker, &ProtocolPickerWidget::sig_ProtocolSelected, this, &WaveformArea::onProtocolPicked);
  }
  m_pLabelSaveRecallMenu = m_pAddMenu->addMenu(tr("Label Save/Recall"));
  m_pLabelSaveRecallMenu->setObjectName("menuLabelSaveRecall");
  onUpdateLabelSaveRecallList();
  m_pAddMenu->addAction(tr("Import from CSV"))->setData(kImportCsv);
}

void WaveformArea::RetitleAddMenu() {
  if (!m_pAddMenu) return;
  for (QAction* action : m_pAddMenu->actions()) {
    if (action->menu()) {
      if (action->menu() == m_pProtocolMenu) action->setText(tr("Add Protocol Decode"));
      if (action->menu() == m_pLabelSaveRecallMenu) action->setText(tr("Label Save/Recall"));
      continue;
    }
    const QVariant data = action->data();
    if (data.type() != QVariant::Int) continue;
    const int id = data.toInt();
    if (id == kImportCsv)
      action->setText(tr("Import from CSV"));
    else if (id == kAddParallelBus)
      action->setText(tr("Add Parallel Bus"));
    else if ((id & kSaveRecallBits) == 0)
      action->setText(tr("Add Label") + QString(" x %1").arg(id));
  }
}

void WaveformArea::RetranslateUi() {
  setWindowTitle(tr("Form"));
  if (!IsLabelEditPage()) {
    if (m_pStopDecodeBtn) m_pStopDecodeBtn->setToolTip(tr("Stop Decoding"));
    if (m_pDecodeBtn) m_pDecodeBtn->setToolTip(tr("Decode"));
  } else {
    RetitleAddMenu();
    onUpdateLabelSaveRecallList();
  }
  m_pNoteBtn->setToolTip(tr("Comment"));
  m_pZoomInBtn->setToolTip(tr("Zoom In"));
  m_pZoomOutBtn->setToolTip(tr("Zoom Out"));
}

int WaveformArea::NextFreeChannel() const {
  for (int r = m_Rows.count - 1; r >= 0; --r) {
    const CHINFO& c = m_Rows.labels[r];
    if ((c.type != CHINFO::kChannel && c.type != CHINFO::kBus) || c.channelCount <= 0 || !c.channels)
      continue;
    const int last = c.type == CHINFO::kChannel ? c.channels[0]
                                                : *std::max_element(c.channels, c.channels + c.channelCount);
    return last >= m_iChannelCount - 1 ? 0 : last + 1;
  }
  return 0;
}

void WaveformArea::SelectOnly(int row) {
  m_Rows.selected.reset();
  if (row >= 0 && row < kMaxLabels) m_Rows.selected.set(size_t(row));
  m_Rows.selectedRow = row;
  RelayoutLabels();
  update();
}

bool WaveformArea::onAddDefaultLabel(bool fFocus) {
  if (m_Rows.count >= kMaxLabels) return false;
  const int channel = NextFreeChannel();
  const int row = AddChannelLabel(QString::asprintf("CH-%02d", channel), channel);
  if (row < 0) return false;
  MarkMappedPort(row);
  SelectOnly(fFocus ? row : -1);
  m_Rows.selectedRow = m_Rows.count - 1;
  return true;
}

bool WaveformArea::onAddDefaultParallelBus(bool fFocus) {
  if (m_Rows.count >= kMaxLabels) return false;
  const int first = NextFreeChannel();
  std::vector<int> channels;
  for (int k = 0; k < 8; ++k) {
    int c = first + k;
    if (m_iChannelCount > 0 && c >= m_iChannelCount) c -= m_iChannelCount;
    channels.push_back(c);
  }
  const QString name =
      QString("Bus_[%1:%2]").arg(ChannelText(channels.back()), ChannelText(channels.front()));
  const int row = AddBusLabel(name, channels, 0);
  if (row < 0) return false;
  SelectOnly(fFocus ? row : -1);
  m_Rows.selectedRow = m_Rows.count - 1;
  return true;
}

bool WaveformArea::onAddDefaultProtocol(QString strDecodeDisplayName) {
  if (m_Rows.count >= kMaxLabels) return false;
  emit sig_DecodeLabelUpdate(false);
  m_iSelReport = -1;
  const int index = m_Catalogue.FindDecoderIndex(strDecodeDisplayName);
  if (index < 0) return false;

  QString display = m_Catalogue.displayNames.value(index);
  const QString plugin = m_Catalogue.pluginNames.value(index);
  if (display.isEmpty()) display = plugin;
  const int paren = display.indexOf('(');
  const int row = NewLabel("BUS_" + (paren >= 0 ? display.left(paren) : display), CHINFO::kProtocol);
  if (row < 0) return false;

  CHINFO& c = m_Rows.labels[row];
  const qint32 channel = 0;
  c.SetChannels(&channel, 1);
  c.colour = 10;
  c.flags |= CHINFO::kFlagExpanded;
  c.decoderIndex = index;
  std::strncpy(c.decoderName, plugin.toLatin1().constData(), sizeof c.decoderName - 1);
  std::strncpy(c.decoderDisplayName, display.toLatin1().constData(), sizeof c.decoderDisplayName - 1);
  // One sub-row per decoded channel under the decode row itself.
  const int n = m_Catalogue.channelCount
                    ? qBound(0, m_Catalogue.channelCount(m_Catalogue.libraryPaths.value(index)), kMaxLabels)
                    : 0;
  int height = qMax(c.height, 40) * (n + 1);
  if (n > 5) height /= 2;
  c.height = height;
  SelectOnly(row);
  UpdateChannelMask();
  UpdateScrollBars(false);
  m_fRedrawAll = true;

  // The new row's decoder asks for its settings (the channels and the bus
  // options) before its first decode; a capture already stored is decoded
  // once they are confirmed.
  StartDecode(row);
  update();
  // The popup goes beside the new row: bring the row into view first.
  RevealAddedRows(row);
  OpenChannelSetting(&m_Rows.labels[row], 1, nullptr, false);
  return true;
}

void WaveformArea::RevealAddedRows(int countBefore) {
  // Rows the user added go to the end of the list: bring it into view, or
  // a page with many channels hides the new row below the visible ones.
  if (m_Rows.count <= countBefore || !IsLabelEditPage()) return;
  UpdateScrollBars(false);
  m_pVScroll->setValue(m_pVScroll->maximum());
}

void WaveformArea::onAddMenuSelected(QAction* pAction) {
  if (!pAction) return;
  if (RefuseEditWhileCapturing()) return;
  const int countBefore = m_Rows.count;
  const QVariant data = pAction->data();
  if (data.type() == QVariant::String) {
    onAddDefaultProtocol(data.toString());
    RevealAddedRows(countBefore);
    return;
  }
  if (data.type() != QVariant::Int) return;
  const int id = data.toInt();
  if (id == kImportCsv) {
    m_iCsvRow = 0;
    onLableBtnImportFromCSVClicked();
  } else if (id == kSaveLabels) {
    LabelSaveRecallDialog(0);
  } else if (id == kRecallSet) {
    RecallLabelSet(pAction->text());
  } else if (id == kDeleteSet) {
    LabelSetFile file(GetWorkingDirectory());
    file.DeleteSet(pAction->text());
    onUpdateLabelSaveRecallList();
  } else if (id == kClearAll) {
    LabelSaveRecallDialog(2);
  } else if (id == kAddParallelBus) {
    onAddDefaultParallelBus(true);
  } else if (id >= 1 && id <= kMaxLabelsPerEntry && (id & (id - 1)) == 0) {
    // The channel mask is sent once, with the last additions.
    for (int k = 0; k < id; ++k) {
      m_fBulkLabelChange = k < id - 2;
      onAddDefaultLabel(true);
    }
    m_fBulkLabelChange = false;
  }
  RevealAddedRows(countBefore);
}

void WaveformArea::onProtocolPicked(QString strDisplayName) {
  if (strDisplayName.isEmpty()) return;
  if (m_pProtocolMenu) m_pProtocolMenu->hide();
  if (m_pAddMenu) m_pAddMenu->hide();
  if (m_pRBtnMenu) m_pRBtnMenu->hide();
  if (RefuseEditWhileCapturing()) return;
  const int countBefore = m_Rows.count;
  AddRecentProtocol(strDisplayName);
  onAddDefaultProtocol(strDisplayName);
  RevealAddedRows(countBefore);
}

void WaveformArea::onDeleteBnClicked() {
  if (IsDecodeRunning()) return;
  if (RefuseEditWhileCapturing()) return;
  if (m_Rows.count == 0) return;
  std::vector<int> rows;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (m_Rows.selected.test(size_t(r))) rows.push_back(r);
  }
  const bool selectedOnly = !rows.empty();
  zQMessageBox box(this);
  box.setWindowTitle(tr("Warning"));
  box.SetIcon(QMessageBox::Warning);
  box.SetExtraText(selectedOnly ? tr("Do you wish to delete all selected labels?")
                                : tr("Do you wish to delete all labels?"));
  QPushButton* yes = box.AddButton(tr("Yes"), QMessageBox::YesRole);
  QPushButton* no = box.AddButton(tr("No"), QMessageBox::NoRole);
  for (QPushButton* b : {yes, no}) {
    b->setFont(QFont("Arial", 9));
    b->setMinimumWidth(80);
  }
  yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  no->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  if (box.exec() != QMessageBox::YesRole) return;
  if (!selectedOnly) {
    for (int r = 0; r < m_Rows.count; ++r) rows.push_back(r);
  }
  // The last deletion sends the channel mask for all of them.
  m_fBulkLabelChange = true;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (std::next(it) == rows.rend()) m_fBulkLabelChange = false;
    DeleteLabel(*it);
  }
  m_fBulkLabelChange = false;
  m_Rows.selected.reset();
  m_Rows.selectedRow = -1;
}
