#pragma once
// A small bitmap font for the font and label tests. Pixels: line height 16,
// base 12; "A" 8×12 drawn 1 px right of the pen, advance 10; "B" 8×12,
// advance 9; a space advances 6; the pair "AB" is kerned by −2.
#include <string>

namespace rendertest {

inline std::string fixtureFontText(const std::string& pageFile = "page.png") {
  return "info face=\"Fixture Sans\" size=16 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0 spacing=1,1\r\n"
         "common lineHeight=16 base=12 scaleW=64 scaleH=16 pages=1 packed=0\r\n"
         "page id=0 file=\"" + pageFile + "\"\r\n"
         "chars count=3\r\n"
         "char id=32   x=0  y=0  width=0 height=0  xoffset=0 yoffset=0 xadvance=6  page=0 chnl=15\r\n"
         "char id=65   x=0  y=0  width=8 height=12 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\r\n"
         "char id=66   x=8  y=0  width=8 height=12 xoffset=0 yoffset=2 xadvance=9  page=0 chnl=15\r\n"
         "kernings count=1\r\n"
         "kerning first=65 second=66 amount=-2\r\n";
}

}  // namespace rendertest
