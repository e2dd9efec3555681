// Keeps the game library non-empty before the first subsystem lands.
namespace qf { void gameLibraryAnchor() {} }
