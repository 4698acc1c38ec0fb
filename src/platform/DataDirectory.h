#pragma once
// Where the game keeps its files (game.db). The host names it (--data-dir)
// before the game starts; otherwise it is the user's XDG data directory.
#include <string>

// Uses `directory` from now on, creating it when missing (a failure is logged
// and the store's open then fails). An empty name means the default.
void setDataDirectory(const std::string& directory);

// The directory set by the host, or the default, created on first use. No
// trailing "/". A copy: the host may set it while the store reads it.
std::string dataDirectory();

// $XDG_DATA_HOME/halcyra, else ~/.local/share/halcyra, read from the
// environment at each call; nothing is created.
std::string defaultDataDirectory();
