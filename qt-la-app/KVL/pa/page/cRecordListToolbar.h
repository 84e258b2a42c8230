#pragma once

#include <QWidget>

#include <memory>

class QFontMetrics;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// The strip above a result list: the list kind's icon, navigation around
// the current-packet edit and the total, the bookmark buttons and Save to
// text. It turns presses and typed packet numbers into signals; the list
// drives its enable states and numbers.
class cRecordListToolbar : public QWidget {
  Q_OBJECT

 public:
  explicit cRecordListToolbar(QWidget* parent = nullptr);
  ~cRecordListToolbar() override;

  void EnableAll(bool enable);
  void EnableTop(bool enable);
  void EnablePrevious(bool enable);
  void EnableNext(bool enable);
  void EnableBottom(bool enable);
  void EnableAddBookmark(bool enable);
  void EnableDeleteBookmark(bool enable);
  void EnableBookmarkAll(bool enable);
  void EnableDeleteAllBookmarks(bool enable);
  void EnableSave(bool enable);
  void HideAddBookmark();
  void HideBookmarkAll();
  void HideSave();
  void SetTitleIcon(const QString& title, int kind);
  void SetTotal(int n);
  void SetCurrent(int n);
  void FitCurrentEdit(const QString& text);
  int Total() const { return total_; }

 signals:
  void sigClickTop();
  void sigClickBottom();
  void sigClickPrevious();
  void sigClickNext();
  void sigTextEdited(const QString& txt);
  void sigClickAddBMK();
  void sigClickDelBMK();
  void sigClickAddAllBMK();
  void sigClickDelAllBMK();
  void sigClickSaveRptList();

 public slots:
  void onTextEdited(const QString& txt);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QToolButton* AddButton(const char* name, const char* icon);
  void SetTexts();

  QLabel* m_Title;
  QToolButton* m_btnTop;
  QToolButton* m_btnPrevious;
  QLineEdit* m_currRec;
  QLabel* m_totalRec;
  QToolButton* m_btnNext;
  QToolButton* m_btnBottom;
  QToolButton* m_btnAddBMK;
  QToolButton* m_btnDelBMK;
  QToolButton* m_btnAddAllBMK;
  QToolButton* m_btnDelAllBMK;
  QToolButton* m_btnSaveRptList;
  QFrame* frame_;
  std::unique_ptr<QFontMetrics> metrics_;
  int total_ = 0;
};
