// Keeps every static library of the tree non-empty while a subsystem has no sources yet.
