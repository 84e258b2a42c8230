#pragma once

#include "la/reports/SearchPopupBase.h"

class AdvSearchWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

// The compare options of the search: text compare (with case and regular
// expression) or value compare, and whether and how the search text is
// split over several columns. Every change is stored at once.
class SearchOptionWidget : public SearchPopupBase {
  Q_OBJECT
 public:
  SearchOptionWidget(qint32 mode, qint32 flags, char separator, AdvSearchWidget* bar);

 public slots:
  void on_raTextComp_clicked() { ApplyIfIdle(); }
  void on_raValueComp_clicked() { ApplyIfIdle(); }
  void on_ckRegExp_clicked() { ApplyIfIdle(); }
  void on_ckCaseSense_clicked() { ApplyIfIdle(); }
  void on_cbTextComp_currentIndexChanged() { ApplyIfIdle(); }
  void on_cbValueComp_currentIndexChanged() { ApplyIfIdle(); }
  void on_cbSep_currentIndexChanged() { ApplyIfIdle(); }
  void on_ckMultiCol_clicked();
  void on_cbColLogic_currentIndexChanged() { ApplyIfIdle(); }

 private:
  void Apply(bool store);
  void ApplyIfIdle() {
    if (!updating_) Apply(true);
  }

  AdvSearchWidget* bar_;
  int multiColumn_ = 1;
  QRadioButton* raTextComp_;
  QComboBox* cbTextComp_;
  QCheckBox* ckRegExp_;
  QCheckBox* ckCaseSense_;
  QRadioButton* raValueComp_;
  QComboBox* cbValueComp_;
  QCheckBox* ckMultiCol_;
  QLabel* lbColLogic_;
  QComboBox* cbColLogic_;
  QLabel* lbSep_;
  QComboBox* cbSep_;
};
