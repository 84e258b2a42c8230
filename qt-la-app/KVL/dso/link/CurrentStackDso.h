#pragma once

class StackDso;

// The legacy driver the last successful connect test made, for the capture
// controller to take over; none before. Replacing it deletes the old one.
StackDso* CurrentStackDso();
int CurrentStackDsoBrand();
void ReplaceCurrentStackDso(StackDso* driver, int brand);
// Hands the driver over to the caller; none is left.
StackDso* TakeCurrentStackDso();

// The first-generation driver of a brand, unconnected; null for a brand
// without one.
StackDso* CreateStackDso(int brand);
