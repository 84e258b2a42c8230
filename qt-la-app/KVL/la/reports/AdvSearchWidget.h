#pragma once

#include <QPointer>
#include <QWidget>

struct SearchCriteria;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QToolButton;

// The search strip of a page's report area: the columns to search, the
// search text (or two range bounds), the compare options popup, and the
// up/down buttons; while a search runs, its progress and a cancel button;
// after a collect-all search, a spin box stepping through the hits. It
// edits the controller's criteria record in place and only emits signals.
class AdvSearchWidget : public QWidget {
  Q_OBJECT
 public:
  AdvSearchWidget(SearchCriteria* criteria, QWidget* parent = nullptr);

  void FillColumnList(QAbstractItemModel* source);
  void SetColumnMask(quint64 mask);
  void SetCompareOptions(qint32 mode, qint32 flags, char separator);
  bool TakeSearchTexts();
  void ShowSearchStarted(bool live);
  void ShowProgress(const QString& text, int value);
  void ShowSearchFinished(bool found);
  void ShowResultIndex(int index, int count);
  bool IsSearchViewChecked() const;
  void SetSearchViewChecked(bool on);
  void Retranslate();
  void FocusSearchText();
  void RefreshInputs();
  const SearchCriteria* Criteria() const { return criteria_; }

 signals:
  void sig_UpdateSearchOption();
  void sig_ForceStopSearch();
  void sig_StartSearch(bool upward);
  void sig_JpToSearch(int index);

 public slots:
  void on_bnSearchSetting_clicked();
  void on_bnSearchUp_clicked();
  void on_bnSearchDown_clicked();
  void on_cbSearchCol_activated(int index);
  void on_bnCancel_clicked();
  void on_edText1_textChanged();
  void on_edText2_textChanged();
  void on_spSearchIndex_valueChanged(int value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool updating_ = false;
  bool searching_ = false;
  bool live_ = false;
  SearchCriteria* criteria_;
  QPointer<QAbstractItemModel> source_;
  QToolButton* bnSearchSetting_;
  QWidget* wdProgress_;
  QProgressBar* pbProgress_;
  QCheckBox* ckSearchView_;
  QToolButton* bnCancel_;
  QWidget* wdInput_;
  QComboBox* cbSearchCol_;
  QLabel* lbTextLead_;
  QLineEdit* edText1_;
  QLabel* lbTextMid_;
  QLineEdit* edText2_;
  QLabel* lbTextOption_;
  QToolButton* bnSearchUp_;
  QToolButton* bnSearchDown_;
  QSpinBox* spSearchIndex_;
};
