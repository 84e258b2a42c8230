#pragma once

#include "la/waveform/LaUserComment.h"

#include <QPixmap>
#include <QTimer>

class QLineEdit;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;

// A picture note: a title and a picture chosen from a file, kept in the
// record as PNG bytes. Without a picture it shows a placeholder.
class LaUserComment_Pic : public LaUserComment {
  Q_OBJECT

 public:
  LaUserComment_Pic(LPCOMMENT_INFO pCmtInfo, QRect rcGeometry, WaveformArea* pWfmArea, QWidget* parent);
  ~LaUserComment_Pic() override;

  void DrawNoteMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart, quint64 u64ViewEnd,
                    int iYOffset, const QRect* prcArea, QWidget* pWfmArea) override;
  void RefreshFont() override;
  // Takes the picture of that file; false (nothing changed) when it is
  // missing or is no picture.
  bool LoadPictureFile(const QString& path);
  bool IsPlaceholder() const { return m_fPlaceholder; }
  // The rectangle the picture is painted in.
  QRect PictureRect() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void on_edTitle_editingFinished();
  void on_TextCheckTimer();
  void on_edTitle_textChanged(QString arg1);
  void on_edTitle_returnPressed();
  void on_bnDock_clicked();
  void on_bnMinimize_clicked();
  void on_bnDelete_clicked();
  void on_bnOpenFile_clicked();

 private:
  void LoadPictureFromRecord();

  struct Form {
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton *bnDock = nullptr, *bnMinimize = nullptr, *bnDelete = nullptr, *bnOpenFile = nullptr;
    QLineEdit* edTitle = nullptr;
    QWidget* wdDraw = nullptr;
  };
  Form* m_pUi;
  QSizeGrip* m_pSizeGrip;
  QTimer m_tmrTextCheck;
  QPixmap m_pixPicture;
  bool m_fPlaceholder = true;
};
