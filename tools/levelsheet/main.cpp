// levelsheet [--resources DIR] [--scale S] [--game BINARY [--frame N]] OUT.png TITLE FILE...
// A contact sheet of level parts, one labelled tile each.
//
// With --game, a level's first part is shown as the game itself draws it:
// the real game runs headless on a 480 x 320 window, straight into the level
// (medium mode), and its frame N (default 34, the first frame after the fade
// in) is taken. Otherwise, and for later parts (the game starts a level at
// its first part), the tile is a plan drawn from the file with the generated
// pictures: walls in the level's colour, doors, fields, keys, portals, atoms
// and their paths, enemies with their kind and patrol, the player's start,
// and the HUD corners outlined.
#include <cairo.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "Geometry.h"
#include "LevelFile.h"
#include "Pictures.h"
#include "engine/core/Angles.h"
#include "levelformat/LevelAttributeValues.h"

namespace {

using namespace levels;

// Channels run from 0 to 1, as cairo takes them.
struct Colour {
  double r, g, b;
};

// Takes exactly "#RRGGBB" and returns the fallback for another length or first character,
// including empty text. "#FF8000" gives 255, 128 and 0, so 1, about 0.5 and 0.
Colour hexColour(const std::string& text, Colour fallback) {
  if (text.size() != 7 || text[0] != '#') return fallback;
  const unsigned v = static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16));
  return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
}

// Draws level elements in design units, with y counted upwards from the bottom; each method turns
// y over for cairo, whose y runs downwards. It borrows the context and the Pictures, which must
// outlive it, and owns the surfaces it has loaded.
class Painter {
 public:
  Painter(cairo_t* cr, const Pictures& pictures) : cr_(cr), pictures_(pictures) {}
  ~Painter() {
    for (auto& [name, surface] : images_)
      if (surface) cairo_surface_destroy(surface);
  }
  // A copy would destroy the same surfaces a second time.
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Loads a picture once and keeps the outcome, null included, so a missing file is not tried
  // again for every element. The surface stays owned by the painter; callers must not destroy it.
  cairo_surface_t* image(const std::string& name) {
    auto it = images_.find(name);
    if (it != images_.end()) return it->second;
    cairo_surface_t* s = nullptr;
    if (pictures_.knowsResources()) {
      s = cairo_image_surface_create_from_png(pictures_.pathOf(name).c_str());
      // Cairo reports a failed load through the status of a surface object, not through a null
      // pointer, and that object has to be released too.
      if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        s = nullptr;
      }
    }
    images_[name] = s;
    return s;
  }

  // Draws a picture centred on (x, y) design, turned counter-clockwise, optionally tinted.
  void picture(const std::string& name, double x, double y, double angle, double scale, const Colour* tint,
               double alpha = 1) {
    cairo_surface_t* s = image(name);
    // An element whose picture cannot be loaded is left out of the plan.
    if (!s) return;
    const double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr_);
    // Cairo applies these steps to the picture from the last to the first: its centre is moved to
    // the origin, then it is scaled, turned and put in place. In another order it would turn about
    // its corner or be moved by a scaled distance.
    cairo_translate(cr_, x, kDesignHeight - y);
    // A positive angle turns clockwise on cairo's downward y axis, hence the minus sign.
    cairo_rotate(cr_, -angle * engine::kRadiansPerDegreeDouble);
    cairo_scale(cr_, scale, scale);
    cairo_translate(cr_, -w / 2, -h / 2);
    if (tint) {
      // The picture serves as a mask here: its alpha decides where the tint goes, and its own
      // colours are not used.
      cairo_set_source_rgba(cr_, tint->r, tint->g, tint->b, alpha);
      cairo_mask_surface(cr_, s, 0, 0);
    } else {
      cairo_set_source_surface(cr_, s, 0, 0);
      cairo_paint_with_alpha(cr_, alpha);
    }
    cairo_restore(cr_);
  }

  void circle(double x, double y, double r, Colour c, double alpha, bool fill) {
    // Without a new path, cairo would join the arc to a current point left by an earlier call.
    cairo_new_path(cr_);
    cairo_arc(cr_, x, kDesignHeight - y, r, 0, 2 * engine::kPi);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, alpha);
    if (fill) cairo_fill(cr_);
    else {
      cairo_set_line_width(cr_, 1.5);
      cairo_stroke(cr_);
    }
  }

  // Draws a dashed line through the points, back to the first when closed. An element without
  // further points has just its own position and gets no line.
  void path(const std::vector<Vec>& points, bool closed, Colour c) {
    if (points.size() < 2) return;
    cairo_new_path(cr_);
    for (size_t i = 0; i < points.size(); ++i)
      (i ? cairo_line_to : cairo_move_to)(cr_, points[i].x, kDesignHeight - points[i].y);
    if (closed) cairo_close_path(cr_);
    const double dash[] = {3, 3};
    cairo_set_dash(cr_, dash, 2, 0);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, 0.7);
    cairo_set_line_width(cr_, 1);
    cairo_stroke(cr_);
    // The dash pattern stays set in the context, and the circles drawn next would have dashed
    // outlines.
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void text(const std::string& s, double x, double y, double size, Colour c) {
    cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    // Centres the inked box, not the advance width. With x 100, a width of 6 and a bearing of 1
    // the pen starts at 96, so the ink runs from 97 to 103. Half the height is added because the
    // pen sits on the baseline.
    cairo_move_to(cr_, x - ext.width / 2 - ext.x_bearing, kDesignHeight - y + ext.height / 2);
    cairo_set_source_rgb(cr_, c.r, c.g, c.b);
    cairo_show_text(cr_, s.c_str());
  }

  // Paints from back to front: background, galaxies and space objects, HUD corners, then the other
  // elements in file order, so a later element covers an earlier one.
  void level(const LevelFile& file) {
    cairo_set_source_rgb(cr_, 0.02, 0.03, 0.08);
    cairo_paint(cr_);
    const Element* walls = file.first(ElementKind::Walls);
    // One colour from the Walls element tints all the walls; white is used when that element is
    // missing or its colour is not in the expected form.
    const Colour wallColour = hexColour(walls ? walls->color : "", {1, 1, 1});
    for (const Element& e : file.elements)
      if (e.kind == ElementKind::Galaxy || e.kind == ElementKind::SpaceObject)
        picture(e.image, e.x, e.y, e.kind == ElementKind::Galaxy ? -e.angle : 0, e.scale, nullptr);
    for (const Rect& r : hudCorners()) {
      // Top is the larger y in design units, so the height is top minus bottom, while the corner
      // cairo needs is the upper left one.
      cairo_rectangle(cr_, r.left, kDesignHeight - r.top, r.right - r.left, r.top - r.bottom);
      cairo_set_source_rgba(cr_, 1, 1, 1, 0.08);
      cairo_fill(cr_);
    }
    const double radius = orbRadius(pictures_);
    for (const Element& e : file.elements) {
      switch (e.kind) {
        case ElementKind::Wall: picture(levelfile::wallPicture(e.image), e.x, e.y, e.angle, 1, &wallColour); break;
        case ElementKind::Door: {
          // Id 0 is green, 99 light grey, other positive ids orange and negative ids yellow.
          const Colour c = e.id == 0 ? Colour{0, 1, 0} : e.id == 99 ? Colour{0.88, 0.88, 0.88}
                                   : e.id > 0 ? Colour{1, 0.59, 0} : Colour{1, 1, 0.39};
          picture("door_glow.png", e.x, e.y, e.angle, 1, &c);
          picture("door_slider.png", e.x, e.y, e.angle, 1, &c);
          break;
        }
        case ElementKind::ForceField: {
          const Colour c{1, 0.5, 1};
          picture(e.image, e.x, e.y, e.angle, 1, &c);
          break;
        }
        case ElementKind::Key: {
          const int kind = levelfile::keyKind(e.image);
          const Colour c = kind == 16 ? Colour{0, 1, 0} : kind == 19 ? Colour{1, 0.69, 0}
                           : kind == 15 ? Colour{0.2, 1, 0.2} : kind == 18 ? Colour{1, 0.94, 0} : Colour{1, 1, 1};
          picture(e.image, e.x, e.y, e.angle, 1, &c);
          // The number stands up and to the right of the key so that it does not cover the
          // picture; id 0 gets none.
          if (e.id != 0) text(std::to_string(e.id), e.x + 11, e.y + 9, 7, {1, 1, 1});
          break;
        }
        case ElementKind::Portal: {
          static const Colour ids[] = {{1, 0.51, 1}, {0, 1, 0}, {1, 0.94, 0.39}, {0.96, 0.2, 0.96}, {0, 1, 1}, {0.8, 0, 0}};
          // Entry 0 serves the ids outside 1 to 5, which keeps the index inside the table. Portals
          // with the same id share a colour.
          const Colour c = ids[(e.id >= 1 && e.id <= 5) ? e.id : 0];
          circle(e.x, e.y, 13, c, 0.9, false);
          circle(e.x, e.y, 4, c, 0.5, true);
          break;
        }
        case ElementKind::Atom: {
          // The path begins at the atom's own position, followed by its listed points; a
          // "Circular" patrol also gets the line back to the start.
          std::vector<Vec> p{{e.x, e.y}};
          p.insert(p.end(), e.points.begin(), e.points.end());
          path(p, e.patrol == "Circular", {0, 0.94, 1});
          circle(e.x, e.y, 6, {0.4, 0.94, 1}, 1, true);
          circle(e.x, e.y, 10, {0, 0.94, 1}, 0.9, false);
          break;
        }
        case ElementKind::Enemy: {
          static const Colour kinds[] = {{1, 0.3, 0.3}, {1, 0.3, 0.3}, {1, 0.1, 0.5}, {1, 0.6, 0.2},
                                         {0.9, 0.9, 1}, {0.4, 0.8, 1}, {1, 0.4, 0.8}};
          // Ids outside 1 to 6 use entry 0, which has the same colour as kind 1. The id is also
          // written on the enemy.
          const Colour c = kinds[(e.id >= 1 && e.id <= 6) ? e.id : 0];
          std::vector<Vec> p{{e.x, e.y}};
          p.insert(p.end(), e.points.begin(), e.points.end());
          path(p, e.patrol == "Circular", c);
          circle(e.x, e.y, radius + 4, c, 0.35, true);
          circle(e.x, e.y, radius + 4, c, 1, false);
          text(std::to_string(e.id), e.x, e.y, 10, {1, 1, 1});
          break;
        }
        case ElementKind::Player:
          circle(e.x, e.y, radius + 5, {1, 0.85, 0.2}, 0.4, true);
          circle(e.x, e.y, radius + 5, {1, 0.85, 0.2}, 1, false);
          text("P", e.x, e.y, 10, {1, 1, 1});
          break;
        // Galaxies and space objects were painted before this loop and must not be drawn again
        // over the walls.
        default: break;
      }
    }
  }

 private:
  cairo_t* cr_;
  const Pictures& pictures_;
  std::map<std::string, cairo_surface_t*> images_;
};

// Wraps a word in single quotes for the shell. A quote inside closes the quoting, adds an escaped
// quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The game's own frame of level zone.level, or null when the run failed.
cairo_surface_t* gameFrame(const std::string& game, const std::string& resources, int zone, int level, int frame,
                           const std::filesystem::path& scratch) {
  const std::string shot = (scratch / ("level-" + std::to_string(zone) + "-" + std::to_string(level) + ".png")).string();
  std::error_code ec;
  // Saved data from the level shown before would otherwise carry over into this run.
  std::filesystem::remove_all(scratch / "data", ec);
  // Frames count from 0, so a picture of frame 34 needs 35 frames to run. The paths pass through
  // the shell and are quoted, as they may hold spaces.
  const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + quoted(game) +
                              " --headless --size 480x320 --mode medium --data-dir " + quoted((scratch / "data").string()) +
                              " --resources " + quoted(resources) + " --start " + std::to_string(zone) + "." +
                              std::to_string(level) + " --frames " + std::to_string(frame + 1) + " --screenshot " +
                              std::to_string(frame) + ":" + quoted(shot) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // A run that was killed, could not start or ended with an error gives no frame. A run that ended
  // well may still have left no readable picture, which the surface status below shows.
  if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create_from_png(shot.c_str());
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // The caller owns the surface and must destroy it.
  return s;
}

}  // namespace

// The first argument that is not an option is the output, the second the title and the rest are
// level files. A game run that fails only changes its tile to a plan; the exit code is 1 when the
// sheet cannot be written and 2 for wrong usage.
int main(int argc, char** argv) {
  std::string resources, out, title, game;
  double scale = 0.75;
  int frame = 34;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (a == "--scale" && i + 1 < argc) scale = std::stod(argv[++i]);
    else if (a == "--game" && i + 1 < argc) game = argv[++i];
    else if (a == "--frame" && i + 1 < argc) frame = std::stoi(argv[++i]);
    else if (out.empty()) out = a;
    else if (title.empty()) title = a;
    else files.push_back(a);
  }
  if (out.empty() || files.empty()) {
    std::cerr << "usage: levelsheet [--resources DIR] [--scale S] [--game BINARY [--frame N]] OUT.png TITLE FILE...\n";
    return 2;
  }
  if (!game.empty() && resources.empty()) {
    std::cerr << "levelsheet: --game needs --resources\n";
    return 2;
  }
  char scratchName[] = "/tmp/levelsheet-XXXXXX";
  const std::filesystem::path scratch = game.empty() ? "" : (mkdtemp(scratchName) ? scratchName : "/tmp");
  int failedRuns = 0;
  const Pictures pictures(resources);
  // At most three tiles in a row. At least one file is certain here, so columns is never 0 in the
  // division below; 7 files give 3 columns and (7 + 2) / 3 = 3 rows.
  const int columns = files.size() < 3 ? static_cast<int>(files.size()) : 3;
  const int rows = static_cast<int>((files.size() + columns - 1) / columns);
  const double tileW = kDesignWidth * scale, tileH = kDesignHeight * scale, label = 22, gap = 10, head = 34;
  // There is a gap before, between and after the tiles: three tiles 360 wide need 3 * 370 + 10 =
  // 1120.
  const int width = static_cast<int>(columns * (tileW + gap) + gap);
  const int height = static_cast<int>(head + rows * (tileH + label + gap) + gap);
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.12, 0.12, 0.14);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 20);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, gap, 25);
  cairo_show_text(cr, title.c_str());
  {
    // The block ends the painter, and with it the loaded pictures, before the context it draws on
    // is destroyed.
    Painter painter(cr, pictures);
    for (size_t i = 0; i < files.size(); ++i) {
      const LevelFile file = readLevelFile(files[i]);
      const double x = gap + static_cast<double>(i % columns) * (tileW + gap);
      const double y = head + static_cast<double>(i / columns) * (tileH + label + gap);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rectangle(cr, 0, 0, tileW, tileH);
      // The clip is set in sheet pixels, before the scale, and keeps large pictures from running
      // into the next tile or the label. The restore below lifts it again.
      cairo_clip(cr);
      cairo_scale(cr, scale, scale);
      cairo_surface_t* shot = nullptr;
      // The game starts a level at its first part, so only part 1 of a file with a zone number can
      // be shown this way.
      if (!game.empty() && file.zone && file.part == 1) {
        shot = gameFrame(game, resources, file.zone, file.level, frame, scratch);
        if (!shot) ++failedRuns;
      }
      if (shot) {
        // Fits the screenshot to the design size on top of the tile's scale, so it fills the same
        // area as a plan.
        cairo_scale(cr, kDesignWidth / cairo_image_surface_get_width(shot),
                    kDesignHeight / cairo_image_surface_get_height(shot));
        cairo_set_source_surface(cr, shot, 0, 0);
        cairo_paint(cr);
        // The context holds its own reference to its source. The pointer is still compared with
        // null further down, but never used as a surface again.
        cairo_surface_destroy(shot);
      } else {
        painter.level(file);
      }
      cairo_restore(cr);
      // Zone 3, level 2 reads "3.2", its second part "3.2 part 2"; a file without a zone is
      // labelled with its file name.
      std::string name = file.zone ? std::to_string(file.zone) + "." + std::to_string(file.level) +
                                         (file.part > 1 ? " part " + std::to_string(file.part) : "")
                                   : std::filesystem::path(files[i]).filename().string();
      // With --game the plans are marked, so a plan is not taken for a frame of the game; without
      // it every tile is a plan and needs no mark.
      if (!game.empty() && !shot) name += " (plan)";
      // The restore has brought back the font size in force before the tile, which for the first
      // one is the title's 20.
      cairo_set_font_size(cr, 14);
      cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
      cairo_move_to(cr, x, y + tileH + 16);
      cairo_show_text(cr, name.c_str());
    }
  }
  // The sheet has its own reference and outlives the context, so it can still be written below.
  cairo_destroy(cr);
  if (!scratch.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
  }
  if (failedRuns) std::cerr << "levelsheet: the game did not draw " << failedRuns << " level(s); their plans are shown\n";
  const cairo_status_t status = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  if (status != CAIRO_STATUS_SUCCESS) {
    std::cerr << "levelsheet: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
