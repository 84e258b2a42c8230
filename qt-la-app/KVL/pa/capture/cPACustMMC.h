#pragma once

#include "pa/capture/cCommonPACust.h"

class QComboBox;
class QGraphicsView;
class QGridLayout;
class QLineEdit;
class QPushButton;
class cSetQGraphImg;
class cThresWidget;

// The eMMC probe page of the custom channel dialog: one combo box per probe
// position naming the bus signal it carries, the threshold, and "Clear
// All". In information mode the positions show as read-only fields and
// only the threshold is taken.
class cPACustMMC : public cCommonPACust {
  Q_OBJECT

 public:
  cPACustMMC(const PASignalMap& map, bool informationMode, QWidget* parent = nullptr);

  const PASignalMap& GetRecord() const override { return m_map; }
  QComboBox* PositionCombo(int position) const { return m_combos[position]; }
  QLineEdit* PositionField(int position) const { return m_fields[position]; }
  cThresWidget* ThresholdWidget() const { return m_thres; }

 public slots:
  void SettingOK() override;
  void SettingDefault() override;
  void on_pushButton_clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildForm();
  void RetranslateUi();
  void LoadRecord();
  void SetPositionText(int position, const QString& text);
  QString PositionText(int position) const;

  PASignalMap m_map;
  bool m_informationMode;
  QComboBox* m_combos[12] = {};
  QLineEdit* m_fields[12] = {};
  cSetQGraphImg* m_picture = nullptr;
  cThresWidget* m_thres = nullptr;
  QGraphicsView* m_Image = nullptr;
  QPushButton* pushButton = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;
};
