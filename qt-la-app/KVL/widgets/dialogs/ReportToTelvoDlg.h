#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QLabel;
class QPushButton;

// Asked at start when the previous run ended while a restored page file was
// loading: report the file by e-mail (not loaded), load it again, or skip it.
// Closing the dialog skips the file.
class ReportToTelvoDlg : public QDialog {
  Q_OBJECT
 public:
  enum { ChoiceReport = 0, ChoiceRetry = 1, ChoiceSkip = 2 };

  explicit ReportToTelvoDlg(const QString& fileName, QWidget* parent = nullptr);
  ~ReportToTelvoDlg() override;

  int Choice() const { return choice_; }
  // The mail link the report choice opens.
  QUrl ReportUrl() const;

 private slots:
  void on_bnOK_clicked();
  void on_bnNoAndRetry_clicked();
  void on_bnNoAndSkip_clicked();

 private:
  QString EncodedFileName() const;

  int choice_ = ChoiceSkip;
  QString fileName_;
  QLabel* lbProgramName_ = nullptr;
  QLabel* lbFileName_ = nullptr;
};
