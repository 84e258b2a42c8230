#pragma once
// Registers the pictures of the trigger pages (and the common widgets'
// icons they use) once per process.
void InitTriggerResources();
