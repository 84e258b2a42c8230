#pragma once
// The logic-analyzer page's apply of an imported trigger JSON (remote
// control): the document is checked, must describe the MIPI I3C trigger
// while the capture's trigger kind is the I3C protocol trigger, and is then
// stored in the capture controller and applied.
#include <QByteArray>

class XRN_LaCapture;

constexpr int kApplyJsonNoCapture = 1002;
constexpr int kApplyJsonWrongProtocol = 1015;
constexpr int kApplyJsonInvalid = 1016;

// 0 when applied; 1002 without a capture controller, 1016 for a document
// that fails the check or the import (the trigger in force stays), 1015 for
// another protocol or trigger kind.
int ApplyTriggerJson(XRN_LaCapture* capture, const QByteArray& payload);
