#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// The small modal dialog that edits the "User Info" text of one
// measurement row. The caller reads AcceptedText after exec returns 1.
class LaMeasReport_Description : public QDialog {
  Q_OBJECT
 public:
  explicit LaMeasReport_Description(const QString& text, QWidget* parent = nullptr);
  QString AcceptedText() const { return accepted_; }

 public slots:
  void on_bnOKCancel_accepted();

 private:
  QLineEdit* edUserInfo_;
  QString accepted_;
};
