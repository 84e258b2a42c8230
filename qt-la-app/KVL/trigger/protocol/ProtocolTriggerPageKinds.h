#pragma once
// Registers the protocol trigger pages of this program by trigger kind.
void RegisterProtocolTriggerPages();
