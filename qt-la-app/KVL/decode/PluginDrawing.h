#pragma once

#include <QtGlobal>

#include "DecoderPluginApi.h"

class QPainter;

// One paint of a decoder row by a plug-in that draws ("DrawItQ"): the
// drawing list the host lends the plug-in, filled with the painter's font
// metrics, and the painting of the objects the plug-in appended. Objects
// left in the list at the end are released through their own destroy
// function.
class PluginDrawing {
 public:
  // The list with its defaults and the metrics of the painter's font.
  explicit PluginDrawing(QPainter* painter);
  ~PluginDrawing();
  PluginDrawing(const PluginDrawing&) = delete;
  PluginDrawing& operator=(const PluginDrawing&) = delete;

  PluginDrawList* list() { return &list_; }

  // Paints the objects in order. Polylines are shifted by the sub-sample
  // correction: x' = (x - left) x scale - offset + left.
  void Paint(QPainter* painter, int left, double scale, double offset);

 private:
  PluginDrawList list_;
};
