#pragma once

#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class RecentFileWidget;
namespace Ui {
class kvlStartMenu;
}

// The start page the main window shows while no page is open: large buttons
// for new pages, opening a file and loading the last settings, and the
// recent-file list. It only emits signals; the main window acts on them.
class kvlStartMenu : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kRecentRows = 20;

  explicit kvlStartMenu(QWidget* parent = nullptr);
  ~kvlStartMenu() override;

  void SetRecentFiles(const QStringList& files);
  void SetLiveButtonVisible(bool visible);

  // The compact layout is taken when the screen is lower than the page
  // wants, and kept for the rest of the run.
  void AdjustLayout();
  bool IsCompact() const { return compact_; }

  QStringList RecentFiles() const { return recentList_; }
  RecentFileWidget* Entry(int i) const;

 signals:
  void sig_AddEA();
  void sig_AddPA();
  void sig_AddLA();
  void sig_AddLA_Live();
  void sig_OpenFile(const QString& file);
  void sig_SelectFile();
  void sig_ResumeLast();
  void sig_UpdateRecentList(const QStringList& files);

 public slots:
  void on_FileClicked(const QString& file);
  void on_AddLaClicked(bool checked);
  void on_AddEaClicked(bool checked);
  void on_bnAddLA_Live_clicked();
  void on_AddPaClicked(bool checked);
  void on_OpenFileClicked(bool checked);
  void on_ResumeLastClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Emits one new-page signal unless another is still being handled.
  void EmitNewPage(void (kvlStartMenu::*signal)());

  std::unique_ptr<Ui::kvlStartMenu> ui;
  std::array<std::unique_ptr<RecentFileWidget>, kRecentRows> entries_;
  QStringList recentList_;
  bool busy_ = false;
  bool compact_ = false;
};
