#pragma once

#include "la/settings/ChannelDeskewTable.h"

#include <QAbstractTableModel>
#include <QVector>

class WaveformArea;

// The deskew dialog's "Label" view: one row per channel, bus or decoder
// label of the page; a row's step is written to all of its channels. In
// high-rate mode label channel c is table byte c + 32; channels whose byte
// falls outside the 128 channel entries are shown but never written.
class PhaseSetLabelModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Role of a row's common step (none when its channels differ).
  static constexpr int kStepRole = Qt::UserRole + 1;

  PhaseSetLabelModel(WaveformArea* area, bool highRate, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  void SetTable(const ChannelDeskewTable& table);
  const ChannelDeskewTable& Table() const { return m_Table; }
  QString ChannelListText(int row) const;
  QString PhaseValueText(int row) const;

 private:
  struct Row {
    int kind = 0;
    int count = 0;
    const int* channels = nullptr;
    QString name;
  };
  // Table byte of a label channel, -1 outside the channel entries.
  int ByteOf(int channel) const;
  bool CommonStep(int row, int* step) const;

  WaveformArea* m_pArea;
  int m_iOffset;
  bool m_fHighRate;
  ChannelDeskewTable m_Table;
  QVector<Row> m_Rows;
};
