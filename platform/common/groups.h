// The groups of a dialog as a screen reader announces them: the parts its frames and, inside a frame, its
// dividing lines mark off, each named by the text that heads it, so that a control is spoken with its
// context ("Laserpointer" under the mounted devices, "Laserpointer" among the top devices). Written once
// for every backend that builds its own accessibility tree. Plain C++: no Qt, no <windows.h>.
#pragma once

#include "platform/common/control_rules.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform::common {

// One group: the control that names it (a static text, or the check box that governs it), the group
// it lies in (-1 for the dialog itself) and its own members in template order, its heading among them.
struct ControlGroup {
    std::size_t heading = 0;
    int parent = -1;
    std::vector<std::size_t> members;
};

// The groups of a template's controls, every group after the group it lies in:
// - A part is what a frame holds (a control belongs to the smallest frame around its centre), cut into
//   bands by the frame's horizontal lines and, where a vertical line reaches, into its two sides.
// - A part with controls to use (buttons, check boxes, radio buttons, edits) is headed by its first
//   static text (top to bottom, then left to right) that starts above all of them. A part without one
//   takes the texts of the band above when those stand alone (a line under a heading), else it goes on
//   the group of the band above (a line through one group); else it is no group.
// - Inside a part, a check box heads the texts and edits right of it on its row and what stands indented
//   below it, down to the first control that starts no further right than it (a level's edit and its
//   label, the options of what it switches on), so that equal labels of such edits are told apart.
// - A WS_GROUP range that opens with a static text and holds radio buttons is a group of that text and
//   its radio buttons, unless the text heads the part already.
// Frames, lines and push buttons outside every part belong to no group.
std::vector<ControlGroup> controlGroups(const std::vector<Control> &controls);

// The name a group is spoken by: its heading's text, with the static texts of the group that continue it
// line by line (each standing right below the one before, at its left edge) joined to it by a blank, so
// that a heading written as two texts is heard as one sentence.
std::string groupName(const std::vector<Control> &controls, const ControlGroup &group);

} // namespace platform::common
