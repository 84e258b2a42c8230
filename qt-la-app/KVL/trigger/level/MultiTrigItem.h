#pragma once
// One entry of the multi-level trigger dialog's left column: a level row
// ("   IF" / "OR IF"), a sub-row ("Next IF" / "Then IF"), the spacing
// that closes a level's group, or one of the two fixed items (the end
// marker before "OR IF" and the "Sequence by" group). Rows own their
// widgets; the dialog deletes them with the item.
class QHBoxLayout;
class QLabel;
class TrStateWidget;
class ZqPushButton;

struct MultiTrigItem {
  enum Kind { Level = 1, NextIf = 2, ThenIf = 3, Sequence = 4, Spacing = 5, EndMarker = 6 };

  int kind = 0;
  int state = -1;
  QHBoxLayout* layout = nullptr;
  QLabel* label = nullptr;
  ZqPushButton* stateButton = nullptr;
  ZqPushButton* addButton = nullptr;
  ZqPushButton* deleteButton = nullptr;
  TrStateWidget* stateWidget = nullptr;

  bool isRow() const { return kind == Level || kind == NextIf || kind == ThenIf; }
};
