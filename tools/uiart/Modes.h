#pragma once
// The missions' mode icons, one per mode, Modes/Mode<mode> (ModeSprint, ModeCircuit, ...): white
// pictograms with a soft shadow, for the ready panel's badge and the phone's mission list.
#include "tools/uiart/Driving.h"

namespace uiart {

void PaintModeIcons(const std::map<std::string, Sdf>& icons, SaveFn save);

} // namespace uiart
