/*
 * Chooses the pictures by the longer side alone, so turning the window changes nothing.
 */
#include "app/PictureSet.h"

PictureSet pictureSetFor(int width, int height) {
  const int longer = width > height ? width : height;
  // 1499 still gives Tablet, and 649 gives Phone.
  return longer >= 1500 ? PictureSet::LargeTablet : longer >= 650 ? PictureSet::Tablet : PictureSet::Phone;
}

const char* pictureSetFolder(PictureSet set) {
  switch (set) {
    case PictureSet::LargeTablet:
      return "IPadHD";
    case PictureSet::Tablet:
      return "IPad";
    case PictureSet::Phone:
      break;
  }
  return "IPhone";
}
