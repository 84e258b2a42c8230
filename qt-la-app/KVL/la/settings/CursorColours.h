#pragma once

#include <QColor>
#include <QString>

// The colours of the 26 cursor letters (button background and letter), as
// the measurement strip and the cursor-move menu show them.
namespace CursorColours {

QColor Background(int cursor);
QColor Text(int cursor);
// "background-color: rgb(...);  color: rgb(...);" for a cursor button.
QString StyleSheet(int cursor);

}  // namespace CursorColours
