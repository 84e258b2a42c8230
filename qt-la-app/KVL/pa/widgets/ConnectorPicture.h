#pragma once

#include <QString>

class QGraphicsScene;
class QGraphicsView;
class QObject;

// The picture of the probe connector in the channel panel: the connector of
// the chosen port, the pins of the channels the device lacks greyed, and a
// mark on each pin a protocol signal is assigned to.
class ConnectorPicture {
 public:
  ConnectorPicture(QObject* sceneParent, QGraphicsView* view, int firstAbsentChannel);
  ~ConnectorPicture();
  ConnectorPicture(const ConnectorPicture&) = delete;
  ConnectorPicture& operator=(const ConnectorPicture&) = delete;

  void Show(int index);
  void AddOverlay(int channel, const QString& path);
  QGraphicsScene* Scene() const { return m_scene; }

  static const char* const kPictures[6];

 private:
  QGraphicsScene* m_scene;
  QGraphicsView* m_view;
  int m_firstAbsentChannel;
};
