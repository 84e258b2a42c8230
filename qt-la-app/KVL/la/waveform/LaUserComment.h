#pragma once

#include "la/waveform/COMMENT_INFO.h"

#include <QPoint>
#include <QWidget>

class QPainter;
class QToolButton;
class WaveformArea;

// A user note floating over the LA page: a small window tied to a marked
// time span of the waveform, moved by dragging its face, docked (it follows
// its anchor time when the view moves) or free (its anchor time follows
// it). Every change goes into the note's record, which the waveform area
// owns and saves with the page; the area paints the span mark and arrow
// through DrawNoteMark.
class LaUserComment : public QWidget {
  Q_OBJECT

 public:
  LaUserComment(LPCOMMENT_INFO pCmtInfo, const QRect& rcGeometry, QWidget* pWfmArea, QWidget* parent);

  LPCOMMENT_INFO Record() const { return m_pCmtInfo; }
  // The 16 note colours.
  static QColor NoteColour(int index);
  // The first maxChars characters of text in the local 8-bit form, which
  // is UTF-8 on Linux whatever the locale says, cut at a character
  // boundary within maxBytes.
  static QByteArray LocalBytesWithin(const QString& text, int maxChars, int maxBytes);

  // Draws the note's span frame and the arrow from the span to the note
  // into the waveform area's painter.
  virtual void DrawNoteMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart, quint64 u64ViewEnd,
                            int iYOffset, const QRect* prcArea, QWidget* pWfmArea) = 0;
  virtual void RefreshFont() = 0;

 signals:
  void sig_DataChanged();
  void sig_CommentDelete(QWidget* pWidget);

 public slots:
  // The waveform's shown range changed: a docked note moves to its anchor
  // time, a free one takes the time under its left edge as its anchor.
  void onWfmAreaTSChanged();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // The record takes the note's geometry; with updateAnchor also the time
  // under its left edge.
  void StoreGeometry(bool updateAnchor);
  void UpdateDockIcon(QToolButton* dock);
  void ToggleDock(QToolButton* dock);
  void Minimize();
  // Title (and, with a description, the text buffer) into the record.
  void CommitTexts(const QString& title, const QString* description);
  // Draws the span frame and arrow (the same for both kinds of note).
  void DrawMark(QPainter* painter, LPCOMMENT_INFO pInfo, quint64 u64ViewStart, quint64 u64ViewEnd,
                int iYOffset, const QRect* prcArea, QWidget* pWfmArea);
  // The form's first row: dock, a spacer, minimise and delete buttons.
  void BuildButtonRow(class QBoxLayout* layout, QToolButton** dock, QToolButton** minimize,
                      QToolButton** remove, const char* dockIcon);

  LPCOMMENT_INFO m_pCmtInfo;
  QPoint m_ptPress;
  bool m_fDragging = false;
  WaveformArea* m_pWfmArea;
};
