#pragma once

#include <QDialog>

class QLabel;

// The start-up splash: a small modal dialog that shows what start-up is
// doing while the start-up worker runs.
class PAInitDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PAInitDlg(QWidget* parent = nullptr);

  QString StartupText() const;

 public slots:
  void ShowStartupText(const QString& text);

 private:
  QLabel* text_;
};
