#pragma once
// Names of the 53 trigger types, indexed by the trigger type number that
// LaTrigRecord.triggerType and LaTrigRecordTable use.
#include <QStringList>

QStringList GetTriggerTypeNames();
