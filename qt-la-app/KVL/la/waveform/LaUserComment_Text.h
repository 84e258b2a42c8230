#pragma once

#include "la/waveform/LaUserComment.h"

#include <QTimer>

class QLineEdit;
class QPlainTextEdit;
class QSizeGrip;
class QToolButton;
class QVBoxLayout;

// A text note: a title and a description, committed to the record half a
// second after the last keystroke, or at once on Return or leaving the
// title.
class LaUserComment_Text : public LaUserComment {
  Q_OBJECT

 public:
  LaUserComment_Text(LPCOMMENT_INFO pCmtInfo, QRect rcGeometry, WaveformArea* pWfmArea, QWidget* parent);
  ~LaUserComment_Text() override;

  void DrawNoteMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart, quint64 u64ViewEnd,
                    int iYOffset, const QRect* prcArea, QWidget* pWfmArea) override;
  void RefreshFont() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private slots:
  void on_edTitle_editingFinished();
  void on_edDescription_textChanged();
  void on_TextCheckTimer();
  void on_edTitle_textChanged(QString arg1);
  void on_edTitle_returnPressed();
  void on_bnDock_clicked();
  void on_bnMinimize_clicked();
  void on_bnDelete_clicked();

 private:
  struct Form {
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton *bnDock = nullptr, *bnMinimize = nullptr, *bnDelete = nullptr;
    QLineEdit* edTitle = nullptr;
    QPlainTextEdit* edDescription = nullptr;
  };
  Form* m_pUi;
  QSizeGrip* m_pSizeGrip;
  QTimer m_tmrTextCheck;
};
