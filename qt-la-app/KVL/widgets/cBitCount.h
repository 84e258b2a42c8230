#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Bit Count Settings": names a new bit source and chooses its width
// (1 to 16 bits); the preview shows the cell texts the source will get,
// the first letter of the name and the bit numbers from the top down.
class cBitCount : public QDialog {
  Q_OBJECT

 public:
  explicit cBitCount(QWidget* parent = nullptr);

  void SetBitCount(int count);
  int BitCount() const;
  void SetName(const QString& name);
  QString Name() const;
  void SetNameCaption(const QString& caption);
  void SetBitCountCaption(const QString& caption);
  QString PreviewText() const;

 public slots:
  void on_okButton_clicked();
  void on_CancelButton_clicked();
  void on_m_BitCnt_valueChanged(int value);
  void on_m_Name_textChanged(const QString& text);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  void RefreshPreview();

  QLabel* m_NameTxt;
  QLineEdit* m_Name;
  QLabel* m_BitCntTxt;
  QSpinBox* m_BitCnt;
  QGroupBox* groupBox;
  QLabel* m_Preview;
  QPushButton* okButton;
  QPushButton* CancelButton;
};
