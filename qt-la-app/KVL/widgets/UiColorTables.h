#pragma once

#include <QRgb>

// Colour palettes of the user interface, all fully opaque. Compile-time
// constants, so they are ready before any static object reads them.

// Colour choosers and defaults of labels, cursors and graphics.
extern const QRgb ColorPalette16[16];
// Cursor colours of the report views: cursor i ("A" + i) is drawn in
// CursorPalette16[CursorColorIndex26[i]].
extern const QRgb CursorPalette16[16];
extern const int CursorColorIndex26[26];
// The customized-report thread.
extern const QRgb ReportColors18[18];
// Row colours of the protocol-analyzer record model (entry 15, black, also
// for the storage-probe tuning dialogs).
extern const QRgb RowColorTable16[16];
// States of the state-machine trigger editor.
extern const QRgb StateColors17[17];
// Data-bit marks of the memory-bus trigger dialogs.
extern const QRgb DataBitColors9[9];
// Closable buttons (first three) and clause object buttons (second to fourth)
// of the state-machine trigger editor.
extern const QRgb ClauseButtonColors[4];
// Background of the byte value input dialog.
extern const QRgb ByteInputBackColor;
// The waiting spinner's colour until its owner sets one.
extern const QRgb DefaultSpinnerColor;
