#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class kvlNewPageWidget;
}

// The small new-page chooser beside the page area's tab bar. The main window
// places it, shows it while pages exist and decides when its buttons work.
class kvlNewPageWidget : public QWidget {
  Q_OBJECT
 public:
  explicit kvlNewPageWidget(QWidget* parent = nullptr);
  ~kvlNewPageWidget() override;

  // Enables the LA and PA buttons, not the chooser itself: a capture
  // disables the whole chooser separately.
  void SetButtonsEnabled(bool enabled);

 signals:
  void sig_AddPAClicked();
  void sig_AddLAClicked();

 private:
  std::unique_ptr<Ui::kvlNewPageWidget> ui;
};
