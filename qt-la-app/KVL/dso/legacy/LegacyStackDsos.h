#pragma once

class StackDso;

// The first-generation driver of a brand code, unconnected; null for a
// brand without one.
StackDso* CreateLegacyStackDso(int brand);
