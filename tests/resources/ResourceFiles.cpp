/*
 * Loads pictures and sounds into plain structs so that tests can examine pixels and samples
 * without handling cairo or libsndfile objects. Each loader copies the decoded data out, releases
 * the library's handle and sets ok as its last step, so a result without ok carries an error
 * message instead. The folder paths come from macros, and the list of picture directories is
 * shared by the tests and the name lookup.
 */
#include "resources/ResourceFiles.h"

#include <cairo.h>
#include <sndfile.h>

#include <algorithm>

namespace resources {

std::filesystem::path resourcesDir() { return HALCYRA_TEST_RESOURCES_DIR; }
std::filesystem::path sourceDir() { return HALCYRA_TEST_SOURCE_DIR; }

const std::vector<PictureDirectory>& pictureDirectories() {
  static const std::vector<PictureDirectory> dirs = {
      {"IPhone", 1.0}, {"IPad", 2.1333333}, {"IPadHD", 4.2666667}};
  return dirs;
}

// Undoes the premultiplication: the pixel 0x80800000 has alpha 128/255 and red 128/255, which
// divides out to a full red of 1.0 at about half opacity. With zero alpha the colour stays black,
// avoiding a division by zero. The coordinates are not checked, so callers must stay within width
// and height.
Colour Image::at(int x, int y) const {
  uint32_t p = premultiplied[static_cast<size_t>(y) * width + x];
  Colour c;
  c.a = ((p >> 24) & 0xff) / 255.0;
  if (c.a > 0) {
    c.r = ((p >> 16) & 0xff) / 255.0 / c.a;
    c.g = ((p >> 8) & 0xff) / 255.0 / c.a;
    c.b = (p & 0xff) / 255.0 / c.a;
  }
  return c;
}

Image loadPng(const std::filesystem::path& file) {
  Image image;
  cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
  // On failure cairo still returns a surface object, which holds the status and must be destroyed
  // like a good one.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    image.error = file.string() + ": " + cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return image;
  }
  cairo_surface_flush(s);
  image.width = cairo_image_surface_get_width(s);
  image.height = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // For pictures without alpha cairo leaves the top byte of each pixel unused, so it is set to
  // 0xff below; otherwise at() could read an opaque picture as transparent.
  bool hasAlpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  image.premultiplied.resize(static_cast<size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // Rows are found by stride, in bytes, because cairo may pad them; the copy is packed with
    // exactly width pixels per row.
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    for (int x = 0; x < image.width; ++x)
      image.premultiplied[static_cast<size_t>(y) * image.width + x] = hasAlpha ? row[x] : (row[x] | 0xff000000u);
  }
  cairo_surface_destroy(s);
  image.ok = true;
  return image;
}

Audio loadAudio(const std::filesystem::path& file) {
  Audio audio;
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) {
    // There is no handle after a failed open, so libsndfile is asked with null for the error of
    // that open.
    audio.error = file.string() + ": " + sf_strerror(nullptr);
    return audio;
  }
  audio.sampleRate = info.samplerate;
  audio.channels = info.channels;
  audio.samples.resize(static_cast<size_t>(info.frames) * info.channels);
  audio.frames = static_cast<long>(sf_readf_float(f, audio.samples.data(), info.frames));
  sf_close(f);
  // The header's frame count sized the buffer. If fewer frames decode, the rest of it is zeros, so
  // the result is reported as an error rather than passed on as silence.
  if (audio.frames != info.frames) {
    audio.error = file.string() + ": decoded " + std::to_string(audio.frames) + " of " +
                  std::to_string(info.frames) + " frames";
    return audio;
  }
  audio.ok = true;
  return audio;
}

// A directory that cannot be opened gives an empty list instead of an exception. Sorting lets two
// directories' lists be compared directly.
std::vector<std::string> filesWithExtension(const std::filesystem::path& dir, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == extension)
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace resources
