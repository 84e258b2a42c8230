#pragma once
// Table model of the labels of a page for one trigger level: per label the
// name, its channels and the condition it must meet, edited in a private
// copy of the level-trigger block. The trigger pages copy the edited level
// back with CopyLabelBlocks.
#include <QAbstractTableModel>
#include <QVector>

#include "trigger/record/LaTrigBlock.h"
#include "trigger/level/TrigLabelSource.h"

class LaLabelModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Roles { KindRole = 257, PatternRole = 258, StripRole = 259 };

  LaLabelModel(const TrigLabelSource* source, const LaTrigBlock* block, int level, bool highRate,
               QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Copies the four masks of the model's level (values, care, rising,
  // falling) into destination; nothing else of it changes.
  void CopyLabelBlocks(LaTrigBlock* destination) const;
  // Replaces the model's copy of the level-trigger block.
  void SetTriggerRecord(const LaTrigBlock* block);
  // The trigger editor's defaults: all clear, control word bit 63 and the
  // all-ones channel-mask words.
  void ClearTriggerRecord();
  const LaTrigBlock& block() const { return m_block; }
  int labelKind(int row) const;

  static QString ChannelText(const QVector<int>& channels);
  static const char* SyntaxText();

 signals:
  void sig_EditTriggered(QModelIndex index);

 private:
  int MaskChannel(int channel) const;
  QString PatternText(int row) const;

  LaTrigBlock m_block;
  QVector<TrigLabel> m_labels;
  bool m_highRate;
  int m_level;
};
