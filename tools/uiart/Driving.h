#pragma once
// The driving view's pictures: the touch controls, the HUD's badges and markers, the minimap
// frame, the result ribbons and the screen-glitch frames, and the icons they use.
#include "tools/uiart/Canvas.h"

#include <map>
#include <string>

namespace uiart {

using SaveFn = void (*)(const Canvas&, const std::string&);

// Adds the driving view's white icons (pause, garage, map, settings rows...) to the icon set.
void AddDrivingIcons(std::map<std::string, Sdf>& icons);
// Paints the coloured pictures under Hud/ and Glitch/.
void PaintDrivingPictures(const std::map<std::string, Sdf>& icons, SaveFn save);

} // namespace uiart
