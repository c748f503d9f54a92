#pragma once
// The toolbox as a whole. It starts by itself: each manager sets itself up on
// first use. It ends once, in order, when the program is done with it.

// Ends the toolbox: disposes of every window and host window, closes open
// files, releases registries and caches, and shuts the host down, the
// managers used last first. A toolbox call afterwards starts afresh.
void EndToolbox();
