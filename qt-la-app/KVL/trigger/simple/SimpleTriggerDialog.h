#pragma once
// Runs the dialog of a simple protocol trigger kind on one edit: the
// setup/hold violation trigger for kind 42. Accepted, the edit holds the
// command and the used channels, and the dialog's settings are saved into
// the edit's record.
#include "trigger/record/SimpleTriggerEdit.h"

class QWidget;

LevelTriggerEdit::Result RunSimpleTriggerDialog(SimpleTriggerEdit& edit, QWidget* parent);
