#pragma once

#include "pa/capture/cCommonPACust.h"

class QGraphicsView;
class QGridLayout;
class cSetQGraphImg;
class cThresWidget;

// The SD probe page of the custom channel dialog: the SD probe's wiring is
// fixed, so the page shows it and lets only the threshold be chosen.
class cPACustSD : public cCommonPACust {
  Q_OBJECT

 public:
  cPACustSD(const PASignalMap& map, bool informationMode, QWidget* parent = nullptr);

  const PASignalMap& GetRecord() const override { return m_map; }
  cThresWidget* ThresholdWidget() const { return m_thres; }

 public slots:
  void SettingOK() override;
  void SettingDefault() override {}

 private:
  PASignalMap m_map;
  cSetQGraphImg* m_picture = nullptr;
  cThresWidget* m_thres = nullptr;
  QGraphicsView* m_Image = nullptr;
  QGridLayout* m_ThresGridLayout = nullptr;
};
