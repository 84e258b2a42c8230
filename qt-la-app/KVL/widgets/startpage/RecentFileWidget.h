#pragma once

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// One row of the start page's recent-file list: the file's kind icon, its
// name with a kind prefix and its shortened path. A left click asks for the
// file, a right click shows it in the system's file browser.
class RecentFileWidget : public QWidget {
  Q_OBJECT
 public:
  explicit RecentFileWidget(const QString& path, QWidget* parent = nullptr);
  ~RecentFileWidget() override;

  // type: the page kind of the file (1 LA, 2 PA, 3 PX; anything else unknown).
  void SetFile(const QString& path, int type);

  QString Path() const { return path_; }
  int FileType() const { return type_; }
  QString NameText() const;
  QString PathText() const;

 signals:
  void sig_ClickedFile(const QString& path);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QHBoxLayout* rowLayout_ = nullptr;
  QLabel* iconLabel_ = nullptr;
  QVBoxLayout* textLayout_ = nullptr;
  QLabel* nameLabel_ = nullptr;
  QLabel* pathLabel_ = nullptr;
  QString path_;
  int type_ = 0;
};
