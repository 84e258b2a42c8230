#pragma once

#include <QFont>

class QLayout;
class QObject;
class QVBoxLayout;
class QWidget;

// Window placement and small layout helpers shared by every dialog.

// The object itself or its nearest ancestor whose accessible name is
// "KVLMainWindow", else null.
QWidget* FindMainWindow(QObject* object);
// Centres widget on reference (or on the primary screen) and keeps it inside
// the available screen area, top-left corner first.
void CenterOnScreen(QWidget* widget, QWidget* reference);
// Takes every item out of layout; row layouts are deleted with their
// widgets, widgets placed directly in layout are only taken out.
void ClearLayout(QLayout* layout);
// Refills layout with one row "Disk <root>" / "<free> GB" per local disk.
void AddDiskSpaceBars(QVBoxLayout* layout, QWidget* parent, const QFont& font);
// One such row, for a volume with freeBytes available to the user.
void AddDiskSpaceRow(QVBoxLayout* layout, QWidget* parent, const QFont& font, const QString& name,
                     qint64 freeBytes);
// "%1 GB" for bytes in GiB, English digits with group separators (1,234.5 GB).
QString DiskSpaceText(qint64 freeBytes);
