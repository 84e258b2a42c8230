// Row list operations of the waveform area: selection, unique names, move,
// merge, split, duplicate and delete.
#include "la/waveform/WaveformArea.h"

#include <QThread>

#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPalette.h"
#include "widgets/ChannelLabel.h"
#include "widgets/zQMessageBox.h"

#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void Warn(QWidget* parent, const QString& title, const QString& text) {
  zQMessageBox box(parent);
  box.setWindowTitle(title);
  box.SetIcon(QMessageBox::Warning);
  box.SetExtraText(text);
  box.AddButton("OK", QMessageBox::AcceptRole);
  box.exec();
}

}  // namespace

void WaveformArea::SelectLabel(int row, bool selected) {
  m_Rows.Select(row, selected);
  RelayoutLabels();
  update();
}

bool WaveformArea::RefuseEditWhileCapturing() {
  if (!IsCapturing()) return false;
  ShowMainWindowMessage(this, tr("Labels and decodes cannot be changed while capturing."));
  return true;
}

void WaveformArea::EnableLabelButtons(bool enable) {
  const bool on = enable && !IsCapturing();
  if (m_pAddBtn) m_pAddBtn->setEnabled(on);
  if (m_pDelBtn) m_pDelBtn->setEnabled(on);
}

bool WaveformArea::IsLabelExpandable(int row) const {
  if (row < 0 || row >= m_Rows.count) return false;
  if (m_Rows.labels[row].type == CHINFO::kBus) return true;
  return m_Rows.labels[row].type == CHINFO::kProtocol && m_Rows.decoders[row] &&
         m_Rows.decoders[row]->IsExpandable();
}

bool WaveformArea::GetSelectedChannelMask(QByteArray* bytes) const {
  bytes->fill(0);
  bool any = false;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (!m_Rows.selected.test(size_t(r))) continue;
    any = true;
    const CHINFO& c = m_Rows.labels[r];
    if (c.type != CHINFO::kChannel && c.type != CHINFO::kBus && c.type != CHINFO::kProtocol) continue;
    int n = c.channelCount;
    const int* list = c.channels;
    if (c.type == CHINFO::kProtocol) list = GetDecodeChannelMap(r, &n);
    for (int k = 0; k < n && list; ++k) {
      const int ch = list[k];
      if (ch >= 0 && ch < 8 * bytes->size())
        (*bytes)[ch / 8] = char(uchar((*bytes)[ch / 8]) | (1u << (ch % 8)));
    }
  }
  return any;
}

void WaveformArea::MakeUniqueLabelName(int row, int suffix) { m_Rows.MakeUniqueName(row, suffix); }

void WaveformArea::DeleteLabel(int row) {
  if (row < 0 || row >= m_Rows.count) return;
  if (WaveformDecoder* d = m_Rows.decoders[row]) {
    emit sig_UpdateDecodeReport(ReportName(row), nullptr, nullptr);
    d->Abort();
    d->ReleaseResults();
    disconnect(d, nullptr, this, nullptr);
    delete d;
  }
  m_Rows.decoders[row] = nullptr;
  m_Rows.Remove(row);
  if (m_iSelReport == row)
    m_iSelReport = -1;
  else if (m_iSelReport > row)
    --m_iSelReport;
  m_fRedrawAll = true;
  UpdateChannelMask();
  UpdateScrollBars(false);
  update();
}

void WaveformArea::MoveSelectedLabels(int position) {
  if (position < 0 || position >= kMaxLabels) return;
  bool protocolMoved = false;
  for (int r = 0; r < m_Rows.count; ++r)
    protocolMoved =
        protocolMoved || (m_Rows.selected.test(size_t(r)) && m_Rows.labels[r].type == CHINFO::kProtocol);
  // The report selection follows its decoder.
  WaveformDecoder* reportDecoder = m_iSelReport >= 0 ? m_Rows.decoders[m_iSelReport] : nullptr;
  if (m_Rows.MoveSelected(position) < 0) return;
  for (int i = 0; i < m_Rows.count && reportDecoder; ++i) {
    if (m_Rows.decoders[i] == reportDecoder) m_iSelReport = i;
  }
  m_fRedrawAll = true;
  update();
  if (protocolMoved) emit sig_DecodeLabelUpdate(true);
}

void WaveformArea::MergeSelectedLabels(int target) {
  if (target < 0 || target >= m_Rows.count || target >= kMaxLabels) return;
  std::vector<int> list{target};
  bool otherKind = false;
  for (int r = 0; r < m_Rows.count; ++r) {
    if (r == target || !m_Rows.selected.test(size_t(r))) continue;
    const int type = m_Rows.labels[r].type;
    if (type == CHINFO::kChannel || type == CHINFO::kBus)
      list.push_back(r);
    else
      otherKind = true;
  }
  if (otherKind) {
    Warn(this, tr("Label Merge"), tr("Can't merge Decode or DSO channels"));
    return;
  }
  if (list.size() == 1) return;
  zQMessageBox box(this);
  box.setWindowTitle(tr("Warning"));
  box.SetIcon(QMessageBox::Warning);
  box.SetExtraText(tr("Do you wish to combine the selected labels?"));
  QPushButton* yes = box.AddButton(tr("Yes"), QMessageBox::YesRole);
  QPushButton* no = box.AddButton(tr("No"), QMessageBox::NoRole);
  for (QPushButton* b : {yes, no}) b->setFont(QFont("Arial", 9));
  yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  no->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  if (box.exec() != QMessageBox::YesRole) return;
  std::vector<qint32> channels;
  for (int r : list) {
    const CHINFO& c = m_Rows.labels[r];
    channels.insert(channels.end(), c.channels, c.channels + c.channelCount);
  }
  CHINFO& t = m_Rows.labels[target];
  t.SetChannels(channels.data(), int(channels.size()));
  t.type = CHINFO::kBus;
  t.flags |= CHINFO::kFlagHandPicked;
  m_Rows.selected.reset();
  m_Rows.selected.set(size_t(target));
  m_Rows.selectedRow = target;
  m_fBulkLabelChange = true;
  std::vector<int> others(list.begin() + 1, list.end());
  std::sort(others.begin(), others.end());
  for (auto it = others.rbegin(); it != others.rend(); ++it) DeleteLabel(*it);
  m_fBulkLabelChange = false;
  UpdateChannelMask();
  m_fRedrawAll = true;
  update();
}

void WaveformArea::DecomposeLabel(int row) {
  if (row < 0 || row >= m_Rows.count) return;
  const CHINFO& bus = m_Rows.labels[row];
  if (bus.type != CHINFO::kBus) {
    Warn(this, tr("Label Decompose"), tr("Can't decompose Channel, Protocol or DSO labels"));
    return;
  }
  if (bus.channelCount + m_Rows.count >= kMaxLabels) {
    Warn(this, tr("Label Decompose"), tr("Exceeded maximum Label count!"));
    return;
  }
  QByteArray base = QByteArray(bus.name);
  if (base.size() >= 29) base.truncate(28);
  const std::vector<qint32> channels(bus.channels, bus.channels + bus.channelCount);
  m_fBulkLabelChange = true;
  m_Rows.selected.reset();
  for (qint32 c : channels) {
    const int r = AddChannelLabel(QString::asprintf("%s-%02d", base.constData(), c), c);
    if (r >= 0) m_Rows.selected.set(size_t(r));
  }
  DeleteLabel(row);
  m_fBulkLabelChange = false;
  m_fRedrawAll = true;
  MoveSelectedLabels(row);
  UpdateChannelMask();
}

void WaveformArea::DuplicateSelectedLabels() {
  const int n = m_Rows.count;
  m_fNoAutoDecode = true;
  bool protocol = false;
  std::vector<int> added;
  for (int r = 0; r < n; ++r) {
    if (!m_Rows.selected.test(size_t(r))) continue;
    const int row = m_Rows.AppendCopy(r);
    if (row < 0) continue;
    MakeUniqueLabelName(row, 0);
    added.push_back(row);
    if (m_Rows.labels[row].type == CHINFO::kProtocol) {
      protocol = true;
      StartDecode(row);
      if (m_Rows.decoders[row] && m_Rows.decoders[r])
        m_Rows.decoders[row]->CopyChannelSettings(m_Rows.decoders[r]);
    }
  }
  m_fNoAutoDecode = false;
  if (protocol) m_iSelReport = -1;
  for (int row : added) {
    if (m_Rows.labels[row].type == CHINFO::kProtocol) StartDecode(row);
  }
  UpdateChannelMask();
  UpdateScrollBars(false);
  m_fRedrawAll = true;
  update();
}

void WaveformArea::RelayoutLabels() {
  // A page loaded on a file job's thread changes its rows there; their
  // widgets are made and placed by the GUI thread's refresh after the job
  // (widgets made on another thread cannot join this one's window).
  if (QThread::currentThread() != thread()) return;
  const int count = m_Rows.count;
  while (int(m_LabelWidgets.size()) > count) {
    delete m_LabelWidgets.back();
    m_LabelWidgets.pop_back();
  }
  while (int(m_LabelWidgets.size()) < count) {
    auto* widget = new ChannelLabel(m_pLabelPanel);
    // The area handles every press on the label column itself.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_LabelWidgets.push_back(widget);
  }
  const QRect& panel = m_Layout.labelPanel;
  for (int r = 0; r < count; ++r) {
    const CHINFO& c = m_Rows.labels[r];
    ChannelLabel* widget = m_LabelWidgets[size_t(r)];
    const QString main = QString::fromUtf8(c.name, int(qstrnlen(c.name, sizeof c.name)));
    const QString decode =
        c.type == CHINFO::kProtocol
            ? QString::fromLatin1(c.decoderDisplayName,
                                  int(qstrnlen(c.decoderDisplayName, sizeof c.decoderDisplayName)))
            : QString();
    const int selected = m_Rows.selected.test(size_t(r)) ? 1 : 0;
    const bool expandable = IsLabelExpandable(r);
    const bool expanded = expandable && (c.flags & CHINFO::kFlagExpanded);
    const bool marked = (c.flags & CHINFO::kFlagMappedPort) != 0;
    // Repainted only when something it shows changed: this runs on every
    // scroll-range update of a live capture.
    if (widget->MainText != main || widget->DecodeText != decode || widget->Selected != selected ||
        widget->RowKind != c.type || widget->HasTriangle != expandable || widget->Expanded != expanded ||
        widget->Marked != marked || widget->ShowAdvanced != IsLabelEditPage()) {
      widget->MainText = main;
      widget->DecodeText = decode;
      widget->Selected = selected;
      widget->RowKind = c.type;
      widget->HasTriangle = expandable;
      widget->Expanded = expanded;
      widget->Marked = marked;
      widget->ShowAdvanced = IsLabelEditPage();
      widget->update();
    }
    const QRect cell(0, RowTop(r) - panel.top(), panel.width(), qMax(1, c.height));
    if (widget->geometry() != cell) widget->setGeometry(cell);
    const bool visible = cell.bottom() >= 0 && cell.top() < panel.height();
    if (widget->isVisibleTo(m_pLabelPanel) != visible) widget->setVisible(visible);
  }
}

int* WaveformArea::SelectedLabelIndexes() const {
  int* rows = new int[m_Rows.selected.count() + 1];
  int n = 0;
  for (int r = 0; r < m_Rows.count; ++r)
    if (m_Rows.selected.test(size_t(r))) rows[n++] = r;
  rows[n] = -1;
  return rows;
}

void WaveformArea::SelectLabels(QList<int> rows) {
  m_Rows.selected.reset();
  for (int r : rows)
    if (r >= 0 && r < m_Rows.count) m_Rows.selected.set(size_t(r));
  if (!rows.isEmpty() && rows.first() >= 0 && rows.first() < m_Rows.count) m_Rows.selectedRow = rows.first();
  RelayoutLabels();
  update();
}
