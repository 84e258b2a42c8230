#pragma once

#include <QDialog>
#include <memory>

class QMouseEvent;
namespace Ui {
class PAAboutDlg;
}

// The program's small fixed-size About box: logo, product name, version line
// and a notice, with a Close button. A click anywhere on it closes it too.
class PAAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit PAAboutDlg(QWidget* parent = nullptr);
  ~PAAboutDlg() override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui::PAAboutDlg> ui_;
};
