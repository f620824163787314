// The game layer starts here; each subsystem folder adds its own sources.
