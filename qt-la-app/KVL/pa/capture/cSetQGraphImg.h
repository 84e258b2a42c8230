#pragma once

#include <QGraphicsView>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QGraphicsScene;

// Shows one picture of a fixed list in a graphics view (probe pictures,
// timing pictures): owns the view's scene, not the view.
class cSetQGraphImg : public QObject {
  Q_OBJECT

 public:
  // The list ends at its first empty path.
  cSetQGraphImg(QObject* parent, QGraphicsView* view, const QStringList& paths);
  ~cSetQGraphImg() override;

  // An index outside the list leaves the view empty.
  void ShowPicture(int index);
  int ShownPicture() const { return m_shown; }

 private:
  QPointer<QGraphicsView> m_view;  // may go before this object when both are children of one form
  QGraphicsScene* m_scene;
  QStringList m_paths;
  int m_shown = -1;
};
