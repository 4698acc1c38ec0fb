/*
 * Compiles the line-based zone text into level XML and the zone table. parseZoneSource() splits
 * each line with tokens(), looks at the first word and appends finished XML elements to the latest
 * part of the latest level, so the order of lines in the source decides both where an element goes
 * and its place in the output. Wall words do arithmetic: run() divides a span into pieces and
 * wallXml() writes each one, while lineXml() does the same along a slope. Most other words copy
 * their tokens as text. partXml() and zoneTablePlist() then wrap the parsed result.
 */
#include "LevelSource.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Angles.h"

namespace levels {

namespace {

// Values within 1e-9 of a whole number are written as integers, so a rounding leftover such as
// 3.7e-16 becomes "0" and not an exponent form. Others get the stream's default six significant
// digits: 123.4567 gives "123.457".
std::string num(double v) {
  std::ostringstream out;
  if (std::fabs(v - std::round(v)) < 1e-9)
    out << static_cast<long>(std::lround(v));
  else
    out << v;
  return out.str();
}

// Works one character at a time on the input, so the "&" of an entity it has just added is not
// escaped again.
std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Splits a line at white space. A quoted text is one token without its quotes, so `level 3 "two
// words"` gives three tokens, and a "#" inside the quotes is kept. A blank or comment-only line
// gives an empty list.
std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    // The cast is needed because isspace() is undefined for negative char values, which UTF-8
    // bytes can be. A carriage return counts as space, so CRLF files parse as well.
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
    } else if (line[i] == '#' &&
               !(i + 1 < line.size() && std::isxdigit(static_cast<unsigned char>(line[i + 1])) &&
                 !out.empty() && out[0] == "colour")) {
      // A "#" at the start of a token ends the line, except after `colour` when a hex digit
      // follows: `colour #FFAA00` keeps its value, `frame # border` stops after `frame`.
      break;
    } else if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line; i then passes the end and the loop stops.
      if (end == std::string::npos) end = line.size();
      out.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      out.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return out;
}

// A wall picture and its length in design points, which must equal its width in the asset tool's
// picture table or the runs would show gaps or overlaps.
struct Piece {
  const char* image;
  double length;
};

// Covers [from, to] with long, normal and half pieces; a remainder shorter
// than a half piece is covered by letting the last piece overlap its neighbour.
std::vector<std::pair<double, Piece>> run(double from, double to) {
  // Longest first, because the loop below takes the first piece that fits. Each result pairs a
  // piece with the position of its centre, not its start. For run(0, 424), three long pieces reach
  // 384 and a half piece 416; the last 8 points get a half piece pulled back to start at 392, so
  // the centres are 64, 192, 320, 400 and 408.
  static const Piece pieces[] = {{"wall_long.png", 128}, {"wall.png", 64}, {"wall_half.png", 32}};
  std::vector<std::pair<double, Piece>> out;
  double at = from;
  while (to - at > 0.01) {
    const double left = to - at;
    const Piece* chosen = &pieces[2];
    for (const Piece& p : pieces)
      if (p.length <= left + 0.01) {
        chosen = &p;
        break;
      }
    double start = at;
    // This ends the piece exactly at `to`. A whole span shorter than 32 has no neighbour to
    // overlap, so its piece begins before `from`: run(0, 20) starts at -12.
    if (chosen->length > left) start = to - chosen->length;  // overlap backwards
    out.push_back({start + chosen->length / 2, *chosen});
    at = start + chosen->length;
  }
  return out;
}

std::string wallXml(double x, double y, double angle, const char* image) {
  return "<wall x=\"" + num(x) + "\" y=\"" + num(y) + "\" angle=\"" + num(angle) +
         "\" flipX=\"false\" image=\"" + image + "\"/>";
}

// Pieces covering the segment from a to b exactly, turned along it.
std::vector<std::string> lineXml(double x1, double y1, double x2, double y2) {
  std::vector<std::string> out;
  const double length = std::hypot(x2 - x1, y2 - y1);
  if (length < 0.01) return out;
  const double angle = std::atan2(y2 - y1, x2 - x1) * 180 / engine::kPi;
  // Here t is a distance along the segment, and t / length turns it into a point between the two
  // ends. The angle is rounded to thousandths of a degree.
  for (auto& [t, p] : run(0, length))
    out.push_back(wallXml(x1 + (x2 - x1) * t / length, y1 + (y2 - y1) * t / length,
                          std::round(angle * 1000) / 1000, p.image));
  return out;
}

std::string patrolXml(const std::vector<std::string>& t, size_t from, std::string& patrol, bool& ok) {
  patrol.clear();
  if (from < t.size() && (t[from] == "Circular" || t[from] == "Linear")) patrol = t[from++];
  std::string points;
  if ((t.size() - from) % 2 != 0) ok = false;
  for (size_t i = from; i + 1 < t.size(); i += 2)
    points += "\n    <point x=\"" + t[i] + "\" y=\"" + t[i + 1] + "\"/>";
  return points;
}

}  // namespace

// Fills `zone` as it reads, so after a failure it may hold the levels parsed up to that line.
bool parseZoneSource(const std::string& path, SourceZone& zone, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  int lineNo = 0;
  // Captures lineNo by reference, so the message names the line being read at the time of the
  // call.
  auto fail = [&](const std::string& why) {
    error = path + ":" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  for (std::string line; std::getline(in, line);) {
    ++lineNo;
    const auto t = tokens(line);
    if (t.empty()) continue;
    const std::string& word = t[0];
    // n counts the arguments after the word itself, hence the n + 1.
    auto need = [&](size_t n) { return t.size() >= n + 1; };
    if (word == "zone") {
      if (!need(1)) return fail("zone needs a number");
      zone.number = std::stoi(t[1]);
      zone.name = t.size() > 2 ? t[2] : "";
      continue;
    }
    if (word == "level") {
      if (!need(1)) return fail("level needs a number");
      SourceLevel level;
      level.number = std::stoi(t[1]);
      level.summary = t.size() > 2 ? t[2] : "";
      // Part 1 exists without a `part` line: `level 3` followed later by `part 2` gives parts 3.1
      // and 3.2.
      level.parts.push_back({1, {}});
      zone.levels.push_back(level);
      continue;
    }
    // Must come before back(), which is undefined on an empty vector.
    if (zone.levels.empty()) return fail("\"" + word + "\" before the first level");
    SourceLevel& level = zone.levels.back();
    if (word == "part") {
      if (!need(1)) return fail("part needs a number");
      level.parts.push_back({std::stoi(t[1]), {}});
      continue;
    }
    std::vector<std::string>& out = level.parts.back().elements;
    try {
      if (word == "colour") {
        if (!need(1)) return fail("colour needs #RRGGBB");
        out.push_back("<walls color=\"" + t[1] + "\"/>");
      } else if (word == "frame") {
        if (t.size() > 1) {
          // "frame cut N": the corners away from the power-up button cut off at 45 degrees, N points along
          // each side; each cut reaches 4 points into the border walls so the corner stays closed.
          if (t.size() != 3 || t[1] != "cut") return fail("frame [cut N]");
          const double n = std::stod(t[2]);
          if (n < 16 || n > 120) return fail("frame cut N: N from 16 to 120 points");
          auto cut = [&](double x1, double y1, double x2, double y2) {
            const double length = std::hypot(x2 - x1, y2 - y1);
            const double ux = (x2 - x1) / length * 4, uy = (y2 - y1) / length * 4;
            for (const std::string& w : lineXml(x1 - ux, y1 - uy, x2 + ux, y2 + uy)) out.push_back(w);
          };
          // The coordinates 8, 276 and 472 are the inner faces of the border walls, which are 8
          // points thick and centred on 4, 280 and 476.
          cut(8, 8 + n, 8 + n, 8);
          cut(8, 276 - n, 8 + n, 276);
          cut(472 - n, 276, 472, 276 - n);
        }
        // The border steps around the corner at x 480, y 0. The top run ends at 424 and the side
        // wall at x 420 ends at 64, the outer faces of the two walls that meet there, so the joint
        // has no notch.
        for (auto& [x, p] : run(0, 424)) out.push_back(wallXml(x, 4, 0, p.image));
        for (auto& [x, p] : run(0, 480)) out.push_back(wallXml(x, 280, 0, p.image));
        for (auto& [y, p] : run(0, 284)) out.push_back(wallXml(4, y, 90, p.image));
        for (auto& [y, p] : run(60, 284)) out.push_back(wallXml(476, y, 90, p.image));
        for (auto& [y, p] : run(0, 64)) out.push_back(wallXml(420, y, 90, p.image));
        for (auto& [x, p] : run(420, 480)) out.push_back(wallXml(x, 60, 0, p.image));
      } else if (word == "player") {
        if (!need(2)) return fail("player X Y");
        out.push_back("<player x=\"" + t[1] + "\" y=\"" + t[2] + "\"/>");
      } else if (word == "wall") {
        if (!need(3)) return fail("wall X Y ANGLE [long|half|short]");
        const std::string size = t.size() > 4 ? t[4] : "short";
        const char* image = size == "long" ? "wall_long.png" : size == "half" ? "wall_half.png" : "wall.png";
        // An unknown size has already fallen through to wall.png above, so this check has to stop
        // it before the element is added.
        if (size != "long" && size != "half" && size != "short")
          return fail("wall size is long, half or short");
        out.push_back(wallXml(std::stod(t[1]), std::stod(t[2]), std::stod(t[3]), image));
      } else if (word == "line") {
        if (!need(4)) return fail("line X1 Y1 X2 Y2");
        for (const std::string& w :
             lineXml(std::stod(t[1]), std::stod(t[2]), std::stod(t[3]), std::stod(t[4])))
          out.push_back(w);
      } else if (word == "hwall") {
        if (!need(3)) return fail("hwall X1 X2 Y");
        for (auto& [x, p] : run(std::stod(t[1]), std::stod(t[2])))
          out.push_back(wallXml(x, std::stod(t[3]), 0, p.image));
      } else if (word == "vwall") {
        if (!need(3)) return fail("vwall X Y1 Y2");
        for (auto& [y, p] : run(std::stod(t[2]), std::stod(t[3])))
          out.push_back(wallXml(std::stod(t[1]), y, 90, p.image));
      } else if (word == "key") {
        if (!need(3)) return fail("key X Y crystal1|crystal2|crystal4 [ID]");
        out.push_back("<key x=\"" + t[1] + "\" y=\"" + t[2] + "\" image=\"" + t[3] + ".png\" id=\"" +
                      (t.size() > 4 ? t[4] : "0") + "\" angle=\"0\"/>");
      } else if (word == "switch") {
        if (!need(3)) return fail("switch X Y ID");
        out.push_back("<key x=\"" + t[1] + "\" y=\"" + t[2] + "\" image=\"crystal3.png\" id=\"" + t[3] +
                      "\" angle=\"0\"/>");
      } else if (word == "door") {
        if (!need(4)) return fail("door X Y ANGLE ID");
        out.push_back("<door x=\"" + t[1] + "\" y=\"" + t[2] + "\" angle=\"" + t[3] + "\" id=\"" + t[4] +
                      "\"/>");
      } else if (word == "portal") {
        if (!need(3)) return fail("portal X Y ID");
        out.push_back("<portal x=\"" + t[1] + "\" y=\"" + t[2] + "\" image=\"orbDot.png\" id=\"" + t[3] +
                      "\"/>");
      } else if (word == "field") {
        if (!need(4)) return fail("field X Y ANGLE DELAY");
        out.push_back("<forcefield x=\"" + t[1] + "\" y=\"" + t[2] + "\" angle=\"" + t[3] + "\" id=\"" +
                      t[4] + "\" image=\"forcefield.png\"/>");
      } else if (word == "enemy" || word == "atom") {
        // Index of the first token after the fixed arguments, where patrolXml() starts: 4 for an
        // enemy, which has a KIND, and 3 for an atom.
        const size_t first = word == "enemy" ? 4 : 3;
        if (!need(first - 1))
          return fail(word + " X Y" + (word == "enemy" ? " KIND" : "") + " [Circular|Linear] [X Y]...");
        bool ok = true;
        std::string patrol;
        const std::string points = patrolXml(t, first, patrol, ok);
        if (!ok) return fail("patrol points come in X Y pairs");
        std::string head = word == "enemy"
                               ? "<enemy x=\"" + t[1] + "\" y=\"" + t[2] + "\" id=\"" + t[3] +
                                     "\" speed=\"1\" image=\"crystalStar.png\" flipX=\"false\" patrol=\"" +
                                     patrol + "\""
                               : "<atom x=\"" + t[1] + "\" y=\"" + t[2] + "\" patrol=\"" + patrol + "\"";
        out.push_back(points.empty() ? head + "/>" : head + ">" + points + "\n  </" + word + ">");
      } else if (word == "planet") {
        if (!need(4)) return fail("planet X Y SCALE IMAGE");
        out.push_back("<spaceObject x=\"" + t[1] + "\" y=\"" + t[2] + "\" scale=\"" + t[3] + "\" image=\"" +
                      t[4] + "\"/>");
      } else if (word == "galaxy") {
        if (!need(5)) return fail("galaxy X Y ANGLE SCALE IMAGE");
        out.push_back("<galaxy x=\"" + t[1] + "\" y=\"" + t[2] + "\" angle=\"" + t[3] + "\" scale=\"" + t[4] +
                      "\" image=\"" + t[5] + "\"/>");
      } else {
        return fail("unknown word \"" + word + "\"");
      }
    } catch (const std::exception&) {
      return fail("a number does not parse");
    }
  }
  if (zone.number <= 0) {
    lineNo = 0;
    return fail("no zone line");
  }
  return true;
}

// With --check, levelc compares this text byte for byte with the shipped file, so even a change of
// indentation makes the shipped parts count as stale.
std::string partXml(const SourcePart& part) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level width=\"480\" height=\"320\">\n";
  for (const std::string& e : part.elements) xml += "  " + e + "\n";
  return xml + "</level>\n";
}

std::string zoneTablePlist(const std::vector<SourceZone>& zones) {
  std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const SourceZone& z : zones) {
    plist += "  <key>" + std::to_string(z.number) + "</key>\n  <dict>\n";
    plist += "    <key>Name</key>\n    <string>" + xmlEscaped(z.name) + "</string>\n";
    // This is the count of levels, not the highest number: levels 1, 2 and 4 give 3. It is written
    // as a string element, not an integer.
    plist += "    <key>Levels</key>\n    <string>" + std::to_string(z.levels.size()) + "</string>\n";
    plist += "  </dict>\n";
  }
  return plist + "</dict>\n</plist>\n";
}

}  // namespace levels
