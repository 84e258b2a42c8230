#include "widgets/WindowUtil.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <QWidget>

#include "core/PathUtil.h"

QWidget* FindMainWindow(QObject* object) {
  for (QObject* o = object; o != nullptr; o = o->parent()) {
    auto* widget = qobject_cast<QWidget*>(o);
    if (widget && widget->accessibleName() == QLatin1String("KVLMainWindow")) return widget;
  }
  return nullptr;
}

void CenterOnScreen(QWidget* widget, QWidget* reference) {
  if (widget == nullptr) return;
  QScreen* screen = reference ? reference->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  QPoint centre;
  if (reference) {
    centre = reference->mapToGlobal(reference->rect().center());
  } else {
    centre = QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
  }
  QRect frame(QPoint(0, 0), widget->frameGeometry().size());
  frame.moveCenter(centre);
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  widget->move(frame.topLeft());
}

void ClearLayout(QLayout* layout) {
  if (layout == nullptr) return;
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QLayout* row = item->layout()) {
      while (QLayoutItem* inner = row->takeAt(0)) {
        delete inner->widget();
        delete inner;
      }
      delete row;  // the row layout is its own layout item
      continue;
    }
    delete item;  // a widget item: the widget stays with its owner
  }
}

QString DiskSpaceText(qint64 freeBytes) {
  const double gib = static_cast<double>(freeBytes) / (1024.0 * 1024.0 * 1024.0);
  int precision = 2;
  for (double bound = 1; gib > bound && precision < 20; bound *= 10) ++precision;
  return QStringLiteral("%1 GB").arg(QLocale(QLocale::English).toString(gib, 'g', precision));
}

void AddDiskSpaceRow(QVBoxLayout* layout, QWidget* parent, const QFont& font, const QString& name,
                     qint64 freeBytes) {
  auto* row = new QHBoxLayout;
  auto* nameLabel = new QLabel(name, parent);
  auto* sizeLabel = new QLabel(DiskSpaceText(freeBytes), parent);
  nameLabel->setFont(font);
  sizeLabel->setFont(font);
  sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(nameLabel);
  row->addWidget(sizeLabel);
  layout->addLayout(row);
}

void AddDiskSpaceBars(QVBoxLayout* layout, QWidget* parent, const QFont& font) {
  if (layout == nullptr || parent == nullptr) return;
  ClearLayout(layout);
  // Local disks are the mounted volumes backed by a device node; network
  // shares and pseudo file systems (proc, tmpfs) are left out.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (!volume.isValid() || !volume.isReady()) continue;
    if (!volume.device().startsWith("/dev/") || volume.bytesTotal() <= 0) continue;
    const QString root = NormalizePath(volume.rootPath());
    AddDiskSpaceRow(layout, parent, font, QStringLiteral("Disk ") + root, volume.bytesAvailable());
  }
}
