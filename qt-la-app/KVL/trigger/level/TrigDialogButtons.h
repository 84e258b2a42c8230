#pragma once
// The "Default", "OK" and "Cancel" row of the trigger pages: minimum width
// 80, the house icons, a stretch after Default. With withDefault false the
// row has only OK and Cancel after a stretch.
class QHBoxLayout;
class QWidget;

QHBoxLayout* MakeTrigDialogButtons(QWidget* parent, bool withDefault = true);
