#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;
class QTimer;
class ZqUpdateChecker;

// The program's About box: logo, product line, version, rights and
// trademark notices. While it is open an update check runs; its (hidden)
// status line shows the result.
class ZqAbout : public QDialog {
  Q_OBJECT
 public:
  // The trademark notice for a set of MIPI category flags; the protocol
  // analyzer installs it at start-up. Without one the notice is left out.
  using TrademarkSource = QString (*)(int flags);
  static void SetTrademarkSource(TrademarkSource source);

  explicit ZqAbout(QWidget* parent = nullptr);
  ~ZqAbout() override;

  // The running check; null once it has ended.
  ZqUpdateChecker* Checker() const;

  static constexpr char CheckingText[] = "Checking for new updates.";
  static constexpr char Version[] = "2.2.8";

 signals:
  void sig_ForceStop();

 private slots:
  void on_bnUpdate_clicked();
  void on_UpdataCheckDone(bool updateAvailable, const QString& version);
  void on_UpdateNewVersionText();
  void on_bnClose_clicked();

 private:
  QLabel* lbUpdateAvailable_ = nullptr;
  QPushButton* bnUpdate_ = nullptr;
  QTimer* timer_ = nullptr;
  QPointer<ZqUpdateChecker> checker_;
};
