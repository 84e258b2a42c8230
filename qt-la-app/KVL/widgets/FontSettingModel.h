#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <QVector>

#include "core/DisplayFonts.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QTableView;

// The display fonts as a list, one row per display element: family, point
// size, bold and italic editors placed in the view with setIndexWidget.
class FontSettingModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit FontSettingModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void CreateEditors(QTableView* view);
  void LoadEditors();
  void SaveEditors();
  void ResetEditors();
  QFont EditorFont(int row) const;

  QFontComboBox* FontBox(int row) const { return fontBoxes_.value(row); }
  QComboBox* SizeBox(int row) const { return sizeBoxes_.value(row); }
  QCheckBox* BoldBox(int row) const { return boldBoxes_.value(row); }
  QCheckBox* ItalicBox(int row) const { return italicBoxes_.value(row); }

 private:
  void ShowFont(int row, const QFont& font, bool withStyle);

  QVector<QFontComboBox*> fontBoxes_ = QVector<QFontComboBox*>(DisplayFontCount, nullptr);
  QVector<QComboBox*> sizeBoxes_ = QVector<QComboBox*>(DisplayFontCount, nullptr);
  QVector<QCheckBox*> boldBoxes_ = QVector<QCheckBox*>(DisplayFontCount, nullptr);
  QVector<QCheckBox*> italicBoxes_ = QVector<QCheckBox*>(DisplayFontCount, nullptr);
  QString settingsPath_;
};
