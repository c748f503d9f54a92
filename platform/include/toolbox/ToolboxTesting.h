#pragma once
// The test seam of the toolbox as a whole: one reset between tests.

// Ends everything a run of a program left behind (windows, host, event
// handlers, menus, the event queue, open importers, caches of drawn
// pictures, the current port and device) so the next test starts from
// nothing. What belongs to the process stays: counts of memory blocks still
// held, the fonts of the machine, folder identifiers handed out, the main
// bundle's place.
void ResetToolboxForTesting();
