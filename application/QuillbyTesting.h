#pragma once
// Test seams of the application: undoing what a run of QuillbyMain left
// behind, so that each test starts from nothing. Not for use by the program,
// which keeps its windows, records and interface file until it ends.

// Removes the command handler that QuillbyMain installed (nothing when none).
void QuillbyTestingRemoveCommandHandler();

// Disposes of every window with its record, data and pictures, removes the
// command handler, empties the menu bar and closes the interface file.
void QuillbyTestingEndRun();
