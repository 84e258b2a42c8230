#pragma once

// Removes the program's leftover temporary files from the system temporary
// folder ("Telvo Sylvanter.*", "Telvo Logic Analyzer.*": the toolkit's
// temporary files carry the application name). A file that a running process
// still has open belongs to a live instance and stays. True when every file
// that was to go could be removed (also when none matched).
bool RemoveStaleTempFiles();
