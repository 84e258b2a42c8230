#pragma once

// State of an oscilloscope device and of the session that drives it.
enum DsoState {
  DsoStateIdle = 0,       // opened, nothing set up
  DsoStateSetUp = 1,      // set up for a capture, not armed
  DsoStateArmed = 2,      // waiting for the trigger
  DsoStateBusy = 3,       // only the legacy and own-brand devices report it
  DsoStateTriggered = 4,  // acquisition complete, data can be read
  DsoStateError = 5,
};
