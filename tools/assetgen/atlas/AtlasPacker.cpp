#include "atlas/AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace assetgen {
namespace {

// Skyline, bottom left: the pictures, largest first, each go where the top
// of the pictures already placed is lowest and wide enough for it; a
// picture that fits nowhere on the page starts a new page.
struct Segment {
    int x, y, width;
};

// The lowest top of the skyline under [x, x + width), or -1 past the page's right.
int restingHeight(const std::vector<Segment>& skyline, size_t from, int width, int pageWidth) {
    const int x = skyline[from].x;
    if (x + width > pageWidth) return -1;
    int y = 0, left = width;
    for (size_t i = from; i < skyline.size() && left > 0; ++i) {
        y = std::max(y, skyline[i].y);
        left -= skyline[i].width;
    }
    return y;
}

void raise(std::vector<Segment>& skyline, int x, int width, int top) {
    std::vector<Segment> next;
    for (const Segment& s : skyline) {
        const int end = s.x + s.width;
        if (end <= x || s.x >= x + width) {
            next.push_back(s);
            continue;
        }
        if (s.x < x) next.push_back({s.x, s.y, x - s.x});
        if (next.empty() || next.back().x + next.back().width <= x) next.push_back({x, top, width});
        if (end > x + width) next.push_back({x + width, s.y, end - x - width});
    }
    // Neighbours at one height become one segment.
    std::vector<Segment> merged;
    for (const Segment& s : next) {
        if (!merged.empty() && merged.back().y == s.y) merged.back().width += s.width;
        else merged.push_back(s);
    }
    skyline = std::move(merged);
}

AtlasLayout skylinePack(const std::vector<PictureSize>& sizes, int pageWidth, int maxSide, int border) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });
    AtlasLayout layout;
    layout.placements.resize(sizes.size());
    std::vector<std::vector<Segment>> skylines;
    for (size_t i : order) {
        const int w = sizes[i].width + 2 * border, h = sizes[i].height + 2 * border;
        bool placed = false;
        // Earlier pages first, so later pages hold only what did not fit.
        for (size_t page = 0; page < skylines.size() && !placed; ++page) {
            std::vector<Segment>& skyline = skylines[page];
            int bestY = -1;
            size_t best = 0;
            for (size_t s = 0; s < skyline.size(); ++s) {
                const int y = restingHeight(skyline, s, w, pageWidth);
                if (y < 0 || y + h > maxSide) continue;
                if (bestY < 0 || y < bestY) {
                    bestY = y;
                    best = s;
                }
            }
            if (bestY < 0) continue;
            const int x = skyline[best].x;
            raise(skyline, x, w, bestY + h);
            layout.placements[i] = {static_cast<int>(page), x + border, bestY + border};
            layout.pages[page].height = std::max(layout.pages[page].height, bestY + h);
            placed = true;
        }
        if (!placed) {
            skylines.push_back({{0, 0, pageWidth}});
            layout.pages.push_back({pageWidth, h});
            raise(skylines.back(), 0, w, h);
            layout.placements[i] = {static_cast<int>(skylines.size() - 1), border, border};
        }
    }
    return layout;
}

long long area(const AtlasLayout& layout) {
    long long total = 0;
    for (const AtlasPage& p : layout.pages) total += static_cast<long long>(p.width) * p.height;
    return total;
}

// The narrowest-area single page for `sizes`, or false when they need more than one.
bool packOnePage(const std::vector<PictureSize>& sizes, int maxSide, int border, AtlasLayout& best) {
    bool found = false;
    int widest = 0;
    for (const PictureSize& s : sizes) widest = std::max(widest, s.width + 2 * border);
    for (int width = 64; width <= maxSide; width *= 2) {
        if (widest > width) continue;
        AtlasLayout candidate = skylinePack(sizes, width, maxSide, border);
        if (candidate.pages.size() != 1) continue;
        if (!found || area(candidate) < area(best)) {
            best = std::move(candidate);
            found = true;
        }
    }
    return found;
}

}  // namespace

bool packAtlas(const std::vector<PictureSize>& sizes, int maxSide, int border, AtlasLayout& layout,
               std::string& problem) {
    layout = {};
    layout.placements.assign(sizes.size(), AtlasPlacement{-1, 0, 0});
    std::vector<size_t> order;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PictureSize& s = sizes[i];
        if (s.width <= 0 || s.height <= 0) {
            problem = "a picture has no pixels";
            return false;
        }
        if (s.width + 2 * border <= maxSide && s.height + 2 * border <= maxSide) order.push_back(i);
    }
    // Smallest pictures first, so the many small ones that a level interleaves
    // share the first page and draw in one batch; each page then takes as
    // many of the next ones as it holds.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return static_cast<long long>(sizes[a].width) * sizes[a].height <
               static_cast<long long>(sizes[b].width) * sizes[b].height;
    });
    size_t next = 0;
    while (next < order.size()) {
        std::vector<PictureSize> group;
        AtlasLayout page;
        size_t end = next;
        while (end < order.size()) {
            group.push_back(sizes[order[end]]);
            AtlasLayout candidate;
            if (!packOnePage(group, maxSide, border, candidate)) {
                group.pop_back();
                break;
            }
            page = std::move(candidate);
            ++end;
        }
        const int index = static_cast<int>(layout.pages.size());
        layout.pages.push_back(page.pages[0]);
        for (size_t k = next; k < end; ++k) {
            AtlasPlacement at = page.placements[k - next];
            at.page = index;
            layout.placements[order[k]] = at;
        }
        next = end;
    }
    return true;
}

}  // namespace assetgen
