// The groups a screen reader announces in a dialog (see groups.h).
#include "platform/common/groups.h"

#include "resources/win_styles.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <tuple>

namespace platform::common {

namespace {

// Sorts a dialog's controls into parts by frame, band and side, then turns the parts into groups
// in three passes: headed parts, check boxes, and WS_GROUP ranges with radio buttons. The passes
// share groups and groupOf, which holds each control's innermost group so far. Their order
// matters, because a later pass nests its group in the one its heading already lies in and takes
// the members out of there. Controls are known by their index throughout, so groupName needs the
// same vector that controlGroups was given.
ControlKind kindOf(const Control &control) { return controlKind(control.className, control.style); }

bool isUsable(ControlKind kind)
{
    return kind == ControlKind::CheckBox || kind == ControlKind::ThreeStateCheckBox ||
           kind == ControlKind::RadioButton || kind == ControlKind::Edit || isPushButton(kind);
}

int centreX(const Control &c) { return c.x + c.width / 2; }
int centreY(const Control &c) { return c.y + c.height / 2; }

// The right and bottom edges lie outside: a frame at x 10 with width 20 holds 10 to 29.
bool holdsPoint(const Control &frame, int x, int y)
{
    return x >= frame.x && x < frame.x + frame.width && y >= frame.y && y < frame.y + frame.height;
}

// Where a control stands among the parts: its frame, its band and its side of a vertical line.
struct Place {
    int frame = -1;
    int band = 0;
    int side = 0;   // 0 where no vertical line reaches, 1 left of one, 2 right of it
    // Band sorts before side, so a walk through the map meets the bands of a frame from top to
    // bottom, and side 0 of a band before sides 1 and 2. The grouping below relies on both.
    bool operator<(const Place &other) const
    {
        return std::tie(frame, band, side) < std::tie(other.frame, other.band, other.side);
    }
};

struct Part {
    std::vector<std::size_t> controls;   // template order
    bool usable = false;                 // holds a control to use
    // Index into groups, set in the first pass; stays -1 for a part that gets no group, which the
    // band below then reads as nothing to go on.
    int group = -1;
};

} // namespace

std::vector<ControlGroup> controlGroups(const std::vector<Control> &controls)
{
    std::vector<ControlKind> kinds;
    for (const Control &control : controls)
        kinds.push_back(kindOf(control));

    // The smallest frame around each control's centre.
    std::vector<int> frameOf(controls.size(), -1);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        // Frames keep -1, so a nested frame is no member of the outer one. Lines do get a frame,
        // which is how they are matched to the controls they divide.
        if (kinds[i] == ControlKind::Frame)
            continue;
        for (std::size_t f = 0; f < controls.size(); ++f) {
            if (kinds[f] != ControlKind::Frame || !holdsPoint(controls[f], centreX(controls[i]), centreY(controls[i])))
                continue;
            const int current = frameOf[i];
            if (current < 0 || controls[f].width * controls[f].height <
                                   controls[current].width * controls[current].height)
                frameOf[i] = static_cast<int>(f);
        }
    }

    std::map<Place, Part> parts;
    std::vector<std::optional<Place>> placeOf(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (isFrameOrLine(kinds[i]) || frameOf[i] < 0)
            continue;
        Place place{frameOf[i], 0, 0};
        const int x = centreX(controls[i]), y = centreY(controls[i]);
        for (std::size_t l = 0; l < controls.size(); ++l) {
            if (frameOf[l] != frameOf[i])
                continue;
            const Control &line = controls[l];
            // The band is the number of horizontal lines at or above the control's centre: with
            // lines at 40 and 80, a centre at 60 gives band 1.
            if (kinds[l] == ControlKind::HorizontalLine && centreY(line) <= y)
                ++place.band;
            else if (kinds[l] == ControlKind::VerticalLine && y >= line.y && y < line.y + line.height)
                place.side = x < centreX(line) ? 1 : 2;
        }
        Part &part = parts[place];
        part.controls.push_back(i);
        placeOf[i] = place;
        part.usable = part.usable || isUsable(kinds[i]);
    }

    // The map gets no more entries from here on and its nodes do not move, so these pointers stay
    // valid.
    std::vector<const Part *> partOf(controls.size(), nullptr);
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (placeOf[i])
            partOf[i] = &parts.at(*placeOf[i]);

    std::vector<ControlGroup> groups;
    std::vector<int> groupOf(controls.size(), -1);
    auto firstTextAbove = [&](const std::vector<std::size_t> &members, int top) -> std::optional<std::size_t> {
        std::optional<std::size_t> best;
        for (std::size_t i : members) {
            const Control &c = controls[i];
            if (kinds[i] != ControlKind::Static || c.text.empty() || c.y >= top)
                continue;
            if (!best || std::tie(c.y, c.x) < std::tie(controls[*best].y, controls[*best].x))
                best = i;
        }
        return best;
    };
    // Makes a group and moves the members into it, so that a control is listed only in its
    // innermost group. The new group is pushed before the reference old is taken, since the push
    // may move the vector's elements.
    auto addGroup = [&](std::size_t heading, int parent, const std::vector<std::size_t> &members) {
        const int index = static_cast<int>(groups.size());
        groups.push_back(ControlGroup{heading, parent, {}});
        for (std::size_t i : members) {
            if (groupOf[i] >= 0) {   // taken out of the group it was in
                auto &old = groups[static_cast<std::size_t>(groupOf[i])].members;
                old.erase(std::remove(old.begin(), old.end(), i), old.end());
            }
            groupOf[i] = index;
        }
        std::vector<std::size_t> sorted = members;
        // Ascending indices are template order; callers may pass the heading first or append
        // another band's controls.
        std::sort(sorted.begin(), sorted.end());
        groups.back().members = sorted;
        return index;
    };

    // The parts, band by band within each frame.
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        Part &part = it->second;
        // Skipped parts keep their texts free for the band below to take.
        if (!part.usable)
            continue;
        // Larger than the coordinates of a dialog; a usable part has at least one control that
        // lowers it.
        int top = 1 << 30;
        for (std::size_t i : part.controls)
            if (isUsable(kinds[i]))
                top = std::min(top, controls[i].y);
        std::optional<std::size_t> heading = firstTextAbove(part.controls, top);
        std::vector<std::size_t> members = part.controls;
        const Part *above = nullptr;
        // A later match replaces an earlier one, so the same side wins over an undivided band. No
        // part is found where the band above holds no controls.
        if (!heading && it->first.band > 0) {
            // The band above in the same frame, on the same side where it has sides, else whole.
            for (const auto &[place, other] : parts)
                if (place.frame == it->first.frame && place.band == it->first.band - 1 &&
                    (place.side == it->first.side || place.side == 0))
                    above = &other;
        }
        if (!heading && above && !above->usable) {
            heading = firstTextAbove(above->controls, top);
            if (heading)
                members.insert(members.end(), above->controls.begin(), above->controls.end());
        }
        if (heading) {
            part.group = addGroup(*heading, -1, members);
        } else if (above && above->group >= 0) {
            // Recording the group here lets the next band down go on it too, so one heading can
            // reach across several lines. The controls had no group before, so nothing has to be
            // taken out elsewhere.
            part.group = above->group;
            auto &joined = groups[static_cast<std::size_t>(part.group)].members;
            for (std::size_t i : part.controls)
                groupOf[i] = part.group;
            joined.insert(joined.end(), part.controls.begin(), part.controls.end());
            std::sort(joined.begin(), joined.end());
        }
    }

    // A check box heads the texts and edits right of it on its row and what its part holds indented below
    // it, down to the first control that starts no further right than it.
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Part *part = partOf[i];
        if (!part || (kinds[i] != ControlKind::CheckBox && kinds[i] != ControlKind::ThreeStateCheckBox))
            continue;
        const Control &check = controls[i];
        std::vector<std::size_t> members{i};
        std::vector<std::size_t> below;
        for (std::size_t j : part->controls) {
            const Control &other = controls[j];
            // The rows need only overlap: a check box at y 20 with height 10 shares its row with
            // an edit at y 18 with height 12.
            const bool sameRow = other.y < check.y + check.height && check.y < other.y + other.height;
            if (j != i && sameRow && other.x > check.x &&
                (kinds[j] == ControlKind::Static || kinds[j] == ControlKind::Edit))
                members.push_back(j);
            else if (other.y >= check.y + check.height)
                below.push_back(j);
        }
        // Template order need not follow the screen, and the loop below stops at the first control
        // that is not indented.
        std::sort(below.begin(), below.end(), [&](std::size_t a, std::size_t b) {
            return std::tie(controls[a].y, controls[a].x) < std::tie(controls[b].y, controls[b].x);
        });
        for (std::size_t j : below) {
            // With the check box at x 10 and controls below at x 20, 20, 10 and 20, only the first
            // two become members.
            if (controls[j].x <= check.x)
                break;
            members.push_back(j);
        }
        // A check box with nothing to govern makes no group. Its present group is passed as the
        // parent before addGroup overwrites it, so a check box already taken by an earlier one
        // nests inside that one's group.
        if (members.size() > 1)
            addGroup(i, groupOf[i], members);
    }

    // A WS_GROUP range that a text opens, with radio buttons in it.
    for (std::size_t start = 0; start < controls.size(); ++start) {
        if (!(controls[start].style & WS_GROUP) || kinds[start] != ControlKind::Static || controls[start].text.empty())
            continue;
        const bool heads = std::any_of(groups.begin(), groups.end(), [&](const ControlGroup &g) { return g.heading == start; });
        std::vector<std::size_t> members{start};
        // The range ends before the next control with WS_GROUP. Radio buttons in another group
        // than the text are left out, so the new group takes members only from its own parent.
        for (std::size_t i = start + 1; i < controls.size() && !(controls[i].style & WS_GROUP); ++i)
            if (kinds[i] == ControlKind::RadioButton && groupOf[i] == groupOf[start])
                members.push_back(i);
        if (!heads && members.size() > 1)
            addGroup(start, groupOf[start], members);
    }

    return groups;
}

std::string groupName(const std::vector<Control> &controls, const ControlGroup &group)
{
    std::string name = controls[group.heading].text;
    const Control *last = &controls[group.heading];
    // Each hit restarts the search, because the text that continues the last one may stand earlier
    // in the template.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i : group.members) {
            const Control &c = controls[i];
            // One unit of play is allowed: after a text at x 10, y 20 with height 8, the next must
            // start at x 9 to 11 and y 27 to 29.
            if (&c == last || kindOf(c) != ControlKind::Static || c.text.empty() ||
                std::abs(c.x - last->x) > 1 || std::abs(c.y - (last->y + last->height)) > 1)
                continue;
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            const std::size_t start = c.text.find_first_not_of(' ');
            // Blanks at the seam are cut from both texts so that exactly one joins them. A text of
            // blanks alone has no start, and substr would throw on npos, so its size is used and
            // yields an empty string.
            name += ' ' + c.text.substr(start == std::string::npos ? c.text.size() : start);
            last = &c;
            grew = true;
            break;
        }
    }
    return name;
}

} // namespace platform::common
