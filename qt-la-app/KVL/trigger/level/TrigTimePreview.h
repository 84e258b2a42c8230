#pragma once
// The small pictures of the timeout and width pages: the label's signal
// (a step for one channel, a bus crossing otherwise), the value, and the
// time marker with its condition text, yellow on black.
#include <QPixmap>
#include <QString>
#include <cstdint>

// Timeout: the value held for longer than the time.
QPixmap DrawTimeoutPreview(QSize size, int labelWidth, uint64_t value, uint64_t timeNs, bool any);
// Width: a pulse of the value whose width meets the condition text.
QPixmap DrawWidthPreview(QSize size, int labelWidth, uint64_t value, const QString& conditionText);
