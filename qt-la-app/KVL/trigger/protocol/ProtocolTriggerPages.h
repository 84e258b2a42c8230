#pragma once
// The protocol trigger pages by trigger kind, and the one road by which a
// page is run for the capture controller (ProtocolTriggerEdit). Each
// protocol registers its page class once at start; a kind without a page
// leaves the edit untouched (NoEditor).
#include <functional>

#include "trigger/record/ProtocolTriggerEdit.h"

class QWidget;
class TrigDecodeSource;
class VirtualClauseTrig_UI;
class VirtualSimpleTrig_UI;
struct LaTrigRecord;

namespace ProtocolTriggerPages {

// channelCount: the capture's LA channels, the range of the page's channel
// boxes (0 for a page built without a window).
using Factory = std::function<VirtualClauseTrig_UI*(LaTrigRecord* record, int channelCount, QWidget* parent)>;

void Register(int kind, Factory factory);
void Unregister(int kind);
bool Has(int kind);
// A new page of the kind on the record, or null.
VirtualClauseTrig_UI* Create(int kind, LaTrigRecord* record, int channelCount, QWidget* parent);

// The protocol kinds whose page has no state machine (I2S): the page edits
// a copy of the record and copies its own bytes back on OK.
using SimpleFactory =
    std::function<VirtualSimpleTrig_UI*(LaTrigRecord* record, int channelCount, QWidget* parent)>;
void RegisterSimple(int kind, SimpleFactory factory);
bool HasSimple(int kind);
VirtualSimpleTrig_UI* CreateSimple(int kind, LaTrigRecord* record, int channelCount, QWidget* parent);

}  // namespace ProtocolTriggerPages

// Runs the page of edit.kind as edit.mode asks and fills the edit's image,
// channels and mapping port when the page was accepted (or run without a
// window).
ProtocolTriggerEdit::Result RunProtocolTriggerPage(ProtocolTriggerEdit& edit, QWidget* parent,
                                                   const TrigDecodeSource* decodeSource);
