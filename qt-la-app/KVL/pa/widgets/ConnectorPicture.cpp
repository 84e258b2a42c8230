#include "pa/widgets/ConnectorPicture.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

const char* const ConnectorPicture::kPictures[6] = {
    ":/image/res/PA_LA_CH.png", ":/image/res/PA_I2C.png",      ":/image/res/PA_CAN.png",
    ":/image/res/PA_RS485.png", ":/image/res/PA_RS485_Tx.png", ":/image/res/PA_DP_AUX.png"};

ConnectorPicture::ConnectorPicture(QObject* sceneParent, QGraphicsView* view, int firstAbsentChannel)
    : m_scene(new QGraphicsScene(sceneParent)), m_view(view), m_firstAbsentChannel(firstAbsentChannel) {
  m_view->setScene(m_scene);
}

ConnectorPicture::~ConnectorPicture() {
  if (m_view->scene() == m_scene) m_view->setScene(nullptr);
  delete m_scene;
}

void ConnectorPicture::Show(int index) {
  m_scene->clear();
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (index < 0 || index > 5) return;
  const QPixmap picture(QString::fromLatin1(kPictures[index]));
  m_view->resize(picture.width() + 2, picture.height() + 2);
  m_scene->addPixmap(picture);
  if (index == 0) {
    for (int channel = std::max(0, m_firstAbsentChannel); channel <= 15; ++channel)
      AddOverlay(channel, QString::asprintf(":/image/res/PA_LA_D%02d.png", channel));
  }
}

void ConnectorPicture::AddOverlay(int channel, const QString& path) {
  QGraphicsPixmapItem* item = m_scene->addPixmap(QPixmap(path));
  item->setPos((channel / 2) * 31 + 37 + channel / 4, channel % 2 ? 12 : 50);
  item->setData(0, channel);
  item->setData(1, path);
}
