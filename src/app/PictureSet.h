#pragma once
// Which of the three picture sets (phone, tablet, tablet-hd) a screen gets,
// from the longer side of the window (truncated to whole points). The game
// picks its pictures and fonts by it; a browser page asks it before start-up
// which pack of pictures to fetch.
#include <string>

enum class PictureSet { Phone, Tablet, LargeTablet };

PictureSet pictureSetFor(int width, int height);

// The set's folder in the resources, without the trailing "/": "IPhone",
// "IPad" or "IPadHD".
const char* pictureSetFolder(PictureSet set);
