#pragma once
// Runs the settings dialog of a level trigger kind on one edit: the
// single-level page for kind 2; the other level kinds have no dialog here
// and keep the record's block as it is.
#include "trigger/record/LevelTriggerEdit.h"

class QWidget;

LevelTriggerEdit::Result RunLevelTriggerDialog(LevelTriggerEdit& edit, QWidget* parent);
