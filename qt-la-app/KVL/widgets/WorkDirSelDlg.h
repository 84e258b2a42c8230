#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// The working-directory dialog: the folder under which every temporary file
// of the program lives, typed or browsed, with the free space of the local
// disks beside it. OK accepts only a folder that can be created and written.
class WorkDirSelDlg : public QDialog {
  Q_OBJECT
 public:
  explicit WorkDirSelDlg(const QString& initialPath, QWidget* parent = nullptr);

  QString SelectedPath() const { return selectedPath_; }
  void UpdateTempDirLabel();
  void AddDiskInfo();
  // Browse steps after the folder chooser: a folder on a volume of the given
  // file-system type that is not a local disk is taken only after "Yes".
  void TakeBrowsedFolder(const QString& folder, const QByteArray& fileSystemType);

 public slots:
  void on_bnBrowse_clicked();
  void on_bnOK_clicked();
  void on_bnCancel_clicked();
  void on_bnDefault_clicked();

 private:
  static QString DefaultFolder();

  QLineEdit* enWorkDir_;
  QToolButton* bnBrowse_;
  QLabel* lbTempDir_;
  QLabel* tempCaption_;
  QVBoxLayout* vboxDiskInfo_;
  QWidget* wdDiskInfoContent_;
  QString selectedPath_;
};
