#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// Options editor of the working-directory row: the directory and a browse
// button that runs the working-directory dialog. The choice reaches the
// settings file only through the Options dialog's OK.
class kvlEnvDirSelector : public QWidget {
  Q_OBJECT
 public:
  explicit kvlEnvDirSelector(QWidget* parent = nullptr);

  QString Path() const;
  void SetPath(const QString& path);
  QToolButton* browseButton() const { return button_; }

 public slots:
  void onBrowseDir();

 private:
  QLabel* label_;
  QToolButton* button_;
};
