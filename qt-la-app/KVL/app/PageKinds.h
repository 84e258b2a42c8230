#pragma once

// Registers every kind of page of the program with the page-kind registry
// (again harmlessly). A new page area adds its registration here, not to
// the main window.
void RegisterProgramPageKinds();
