#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include "widgets/graphic/GraphicRecords.h"

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

// The settings of one graphic view: series colours, the x view mode with
// its point count or period, and the y range. It edits copies; the view
// reads them back when the dialog is accepted.
class ZqGraphicSettingDlg : public QDialog {
  Q_OBJECT

 public:
  ZqGraphicSettingDlg(const QList<GraphicSeriesStyle>& styles, const QStringList& names, const QString& yUnit,
                      const GraphicViewSettings& settings, QWidget* parent = nullptr);
  ~ZqGraphicSettingDlg() override;

  // Style j, or style 0 for an index outside the series (a default style
  // when there are no series).
  GraphicSeriesStyle GetStyle(int j) const;
  const GraphicViewSettings& Settings() const { return settings_; }
  int TimeUnitIndex() const { return unit_; }
  QMenu* ColourMenu() const { return colourMenu_; }

  static QIcon ColourSwatch(const QColor& colour);

 public slots:
  void on_cbModelChanged(int index);
  void onbnColorMenu_clicked(QAction* action);
  void on_pbOK_clicked();
  void on_pbCancel_clicked();
  void on_XAxisRangeSelChanged(int mode);
  void on_YAxisRangeSelChanged(int index);
  void on_bnXRangeUnit_clicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();

  QList<GraphicSeriesStyle> styles_;
  QStringList names_;
  GraphicViewSettings settings_;
  int current_ = -1;
  int unit_ = 1;
  QMenu* colourMenu_ = nullptr;

  QComboBox* cbModelSel_ = nullptr;
  QPushButton* bnColorSel_ = nullptr;
  QLabel* lineWidthLabel_ = nullptr;
  QSpinBox* spLineWidth_ = nullptr;
  QComboBox* cbViewRange_ = nullptr;
  QLineEdit* edXRange_ = nullptr;
  QLabel* lbXRangeUnit_ = nullptr;
  QPushButton* bnXRangeUnit_ = nullptr;
  QComboBox* cbYRange_ = nullptr;
  QLabel* lbYMax_ = nullptr;
  QDoubleSpinBox* spYMax_ = nullptr;
  QLabel* lbYMaxUnit_ = nullptr;
  QLabel* lbYMin_ = nullptr;
  QDoubleSpinBox* spYMin_ = nullptr;
  QLabel* lbYMinUnit_ = nullptr;
  QLabel* lineColourLabel_ = nullptr;
  QPushButton* pbOK_ = nullptr;
  QPushButton* pbCancel_ = nullptr;
  class QGroupBox* groupLine_ = nullptr;
  class QGroupBox* groupX_ = nullptr;
  class QGroupBox* groupY_ = nullptr;
};
