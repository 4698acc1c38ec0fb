#pragma once
// The music rule of the menu screens: the background music follows the music
// switch (MusicVolume when on, silent when off), and `track` starts looping
// only when nothing is playing, so moving between menus never restarts it.
// With music off the track still starts, at volume 0, ready to be heard when
// music is switched on.
void playMenuMusic(const char* track);

// The menus' usual track.
extern const char* const kMenuTrack;
