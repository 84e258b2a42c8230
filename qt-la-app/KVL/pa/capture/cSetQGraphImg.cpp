#include "pa/capture/cSetQGraphImg.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

cSetQGraphImg::cSetQGraphImg(QObject* parent, QGraphicsView* view, const QStringList& paths)
    : QObject(parent), m_view(view), m_scene(new QGraphicsScene) {
  for (const QString& path : paths) {
    if (path.isEmpty()) break;
    m_paths.append(path);
  }
  m_view->setScene(m_scene);
}

cSetQGraphImg::~cSetQGraphImg() {
  if (m_view && m_view->scene() == m_scene) m_view->setScene(nullptr);
  delete m_scene;
}

void cSetQGraphImg::ShowPicture(int index) {
  m_scene->clear();
  m_shown = -1;
  if (!m_view) return;
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_shown = -1;
  if (index < 0 || index >= m_paths.size()) return;
  m_scene->addPixmap(QPixmap(m_paths.at(index)));
  m_shown = index;
}
