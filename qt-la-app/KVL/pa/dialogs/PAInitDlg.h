#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>

class QGraphicsScene;
class QKeyEvent;
namespace Ui {
class PAInitDlg;
}

// The start-up splash: a frameless, transparent window with the start-up
// picture and one line of progress text under it. The main window runs it
// modally while its start-up worker runs and forwards every start-up message
// to ShowStartupText.
class PAInitDlg : public QDialog {
  Q_OBJECT
 public:
  // How long each message stays up at least, before the platform's sleep
  // scale.
  static constexpr uint32_t MessagePauseMs = 300;

  explicit PAInitDlg(QWidget* parent = nullptr);
  ~PAInitDlg() override;

  QString StartupText() const;

  // The wait after each shown message; the platform's scaled sleep unless
  // a test watches the calls.
  void SetPause(std::function<void(uint32_t)> pause);

 public slots:
  void ShowStartupText(const QString& szTxt);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::PAInitDlg> ui_;
  QGraphicsScene* scene_;
  std::function<void(uint32_t)> pause_;
};
