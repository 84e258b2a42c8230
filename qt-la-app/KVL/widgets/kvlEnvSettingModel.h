#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>

#include "core/EnvSettingTable.h"

class QTableView;
class QWheelEvent;
class QWidget;

// The Options table as a two-column list: the option's name and an editor
// chosen by its type, placed in the view with setIndexWidget. The model also
// filters the editors' events: a wheel turn over an editor that was not the
// last one clicked scrolls the list instead of changing a value by accident.
class kvlEnvSettingModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit kvlEnvSettingModel(QObject* parent = nullptr);

  bool eventFilter(QObject* watched, QEvent* event) override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void CreateEditors(QTableView* view);
  void LoadEditors();
  void SaveEditors();
  void ResetEditors();
  bool IsChanged(int row) const;

  QWidget* Editor(int row) const;
  QObject* ActiveEditor = nullptr;

 signals:
  void sig_MouseWheel(QWheelEvent* event);

 private:
  // The value the row's editor shows, in the stored integer form (types 0,
  // 1, 2 and 4) or as text (types 3 and 5).
  int EditorInt(int row) const;
  QString EditorText(int row) const;
  // The row editor that owns the watched object (an editor or its child).
  QWidget* OwningEditor(QObject* watched) const;

  QVector<QWidget*> editors_ = QVector<QWidget*>(EnvSettingCount, nullptr);
  QString settingsPath_;
  QVector<int> loadedValues_ = QVector<int>(EnvSettingCount, 0);
  QString loadedFontText_;
  QString loadedDirectoryText_;
};
