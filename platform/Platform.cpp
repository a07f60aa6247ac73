// Anchor for the library; the services live in their folders.
