// Nothing of its own: the target it belongs to builds the precompiled header that the test
// executables on the game library share.
