#include "la/settings/PhaseSetLabelModel.h"

#include "core/ValueFormat.h"
#include "la/waveform/WaveformArea.h"

#include <QBrush>

PhaseSetLabelModel::PhaseSetLabelModel(WaveformArea* area, bool highRate, QObject* parent)
    : QAbstractTableModel(parent), m_pArea(area), m_iOffset(highRate ? 1 : 0), m_fHighRate(highRate) {
  for (int k = 0; area && k < area->LabelCount(); ++k) {
    const CHINFO* l = area->Label(k);
    Row r;
    r.kind = l->type;
    r.name = QString::fromUtf8(l->name, int(qstrnlen(l->name, sizeof l->name)));
    if (l->type == CHINFO::kChannel || l->type == CHINFO::kBus) {
      r.count = l->channelCount;
      r.channels = l->channels;
    } else if (l->type == CHINFO::kProtocol) {
      r.channels = area->GetDecodeChannelMap(k, &r.count);
    } else {
      continue;
    }
    if (!r.channels) r.count = 0;
    m_Rows.push_back(r);
  }
}

int PhaseSetLabelModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : m_Rows.size();
}

int PhaseSetLabelModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

int PhaseSetLabelModel::ByteOf(int channel) const {
  const int b = 32 * m_iOffset + channel;
  return b >= 0 && b < ChannelDeskewTable::kChannels ? b : -1;
}

bool PhaseSetLabelModel::CommonStep(int row, int* step) const {
  const Row& r = m_Rows[row];
  bool any = false;
  for (int i = 0; i < r.count; ++i) {
    const int b = ByteOf(r.channels[i]);
    if (b < 0) continue;
    if (any && m_Table.steps[b] != *step) return false;
    *step = m_Table.steps[b];
    any = true;
  }
  return any;
}

QString PhaseSetLabelModel::ChannelListText(int row) const {
  const Row& r = m_Rows[row];
  if (r.count <= 0) return QString();
  auto name = [this](int c) { return DsoChannelName(c, m_fHighRate, 0); };
  if (r.count == 1) return name(r.channels[0]);
  bool up = true, down = true;
  for (int i = 1; i < r.count; ++i) {
    up = up && r.channels[i] == r.channels[i - 1] + 1;
    down = down && r.channels[i] == r.channels[i - 1] - 1;
  }
  if (up || down) return QString("%1:%2").arg(name(r.channels[r.count - 1]), name(r.channels[0]));
  QStringList names;
  for (int i = r.count - 1; i >= 0; --i) names << name(r.channels[i]);
  return names.join(",");
}

QString PhaseSetLabelModel::PhaseValueText(int row) const {
  int step = 0;
  return CommonStep(row, &step) ? DeskewStepText(step) : QString();
}

QVariant PhaseSetLabelModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= m_Rows.size()) return {};
  const int row = index.row();
  if (role == Qt::DisplayRole) {
    switch (index.column()) {
      case 0:
        return m_Rows[row].name;
      case 1:
        return ChannelListText(row);
      default:
        return PhaseValueText(row);
    }
  }
  if (role == Qt::ForegroundRole && index.column() == 2) {
    const Row& r = m_Rows[row];
    const int b = r.count > 0 ? ByteOf(r.channels[0]) : -1;
    const int step = b >= 0 ? m_Table.steps[b] : 0;
    if (step > 0) return QBrush(QColor(22, 190, 0));
    if (step < 0) return QBrush(QColor(125, 0, 255));
    return QBrush(Qt::black);
  }
  if (role == kStepRole) {
    int step = 0;
    if (CommonStep(row, &step)) return step;
  }
  return {};
}

bool PhaseSetLabelModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || index.row() >= m_Rows.size()) return false;
  const Row& r = m_Rows[index.row()];
  const int step = qBound(-128, value.toInt(), 127);
  for (int i = 0; i < r.count; ++i) {
    const int b = ByteOf(r.channels[i]);
    if (b >= 0) m_Table.steps[b] = qint8(step);
  }
  // Other rows may share these channels.
  emit dataChanged(this->index(0, 0), this->index(m_Rows.size() - 1, 2));
  return true;
}

QVariant PhaseSetLabelModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0:
      return tr("Label");
    case 1:
      return tr("Channel");
    case 2:
      return tr("Phase Value");
    default:
      return {};
  }
}

Qt::ItemFlags PhaseSetLabelModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.column() == 2) return Qt::ItemIsEnabled | Qt::ItemIsEditable;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void PhaseSetLabelModel::SetTable(const ChannelDeskewTable& table) {
  m_Table = table;
  if (!m_Rows.isEmpty()) emit dataChanged(index(0, 0), index(m_Rows.size() - 1, 2));
}
