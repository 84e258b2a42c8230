#include "pa/capture/cPACustSD.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "pa/capture/PaCaptureResources.h"
#include "pa/capture/cSetQGraphImg.h"
#include "widgets/cThresWidget.h"

#include <QGraphicsView>
#include <QGridLayout>

namespace {

const QStringList& PagePictures() {
  static const QStringList pictures = {QStringLiteral(":/image/res/XRN/Cust_SD.png")};
  return pictures;
}

}  // namespace

cPACustSD::cPACustSD(const PASignalMap& map, bool informationMode, QWidget* parent)
    : cCommonPACust(parent), m_map(map) {
  Q_UNUSED(informationMode);  // the page edits nothing but the threshold either way
  InitPaCaptureResources();
  setObjectName(QStringLiteral("cPACustSD"));
  setWindowTitle(tr("Form"));
  resize(783, 538);
  m_Image = new QGraphicsView(this);
  m_Image->setObjectName(QStringLiteral("m_Image"));
  m_Image->setGeometry(110, 10, 551, 381);
  m_Image->setFont(QFont(QStringLiteral("Arial"), 10));
  auto* thresArea = new QWidget(this);
  thresArea->setObjectName(QStringLiteral("gridLayoutWidget"));
  thresArea->setGeometry(100, 390, 571, 141);
  m_ThresGridLayout = new QGridLayout(thresArea);
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);

  m_picture = new cSetQGraphImg(this, m_Image, PagePictures());
  m_picture->ShowPicture(0);
  m_thres = new cThresWidget(this);
  m_ThresGridLayout->addWidget(m_thres);
  m_thres->SetWidgetEnabled(true);
  m_thres->SetThresholdMode(3);
  m_thres->SetThreshold(m_map.header.threshold);

  for (qint16& channel : m_map.map) channel = PASignalMap::kUnused;
  for (const PASignalDefaultRow* row = SdDefaultTable; row->name[0] != 0; ++row) {
    if (row->channel != PASignalMap::kUnused) m_map.map[row->index] = qint16(row->channel);
  }
}

void cPACustSD::SettingOK() {
  m_map.header.threshold = m_thres->GetThreshold();
  close();
}
