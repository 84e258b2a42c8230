#pragma once

#include <QFont>
#include <QList>
#include <QString>

// The user-chosen fonts of seven text elements of the logic-analyzer
// display, stored in EnvSettings.zqr (one QFont::toString entry per element)
// and served to the drawing code by element index from a process-wide cache.
// GUI thread only.

constexpr int DisplayFontCount = 7;
// The change code pages receive after the font dialog was accepted.
constexpr int DisplayFontChangeCode = 2315920;

// Key of the element's stored entry and its row label; empty outside 0..6.
QString DisplayFontKey(int element);
// The element's default font; Arial 9 outside 0..6.
QFont DefaultDisplayFont(int element);
// The stored text of an element as a font: the default when the text is
// empty or does not parse.
QFont ParseDisplayFont(int element, const QString& stored);
// The element's font; fills the cache when needed. Arial 9 outside 0..6.
QFont GetDisplayFont(int element);
// Rebuilds the cache from the settings file (defaults where it is unusable).
void ReadFontSetting();
// The font dialog replaces the cache with the fonts it loaded, or empties it
// so that the next lookup refills it.
void ClearDisplayFontCache();
void StoreDisplayFontCache(const QList<QFont>& fonts);
