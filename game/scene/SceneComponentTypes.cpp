#include "game/scene/SceneComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "game/scene/BankedTrack.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/scene/DriveHud.h"
#include "game/scene/Repeat.h"
#include "game/vehicle/CarComponentTypes.h"

using engine::ComponentTypes;
using engine::FieldReader;

void RegisterSceneComponentTypes() {
    RegisterCarComponentTypes();
    ComponentTypes::Register<Repeat>("Repeat", [](Repeat& r, FieldReader& f) {
        f.Read("count", r.count);
        f.Read("step", r.step);
    });
    ComponentTypes::Register<BankedTrack>("BankedTrack", [](BankedTrack& t, FieldReader& f) {
        f.Read("innerRadius", t.innerRadius);
        f.Read("width", t.width);
        f.Read("bankAngle", t.bankAngle);
        f.Read("arc", t.arc);
        f.Read("blendArc", t.blendArc);
        f.Read("segments", t.segments);
    });
    ComponentTypes::Register<DriveHud>("DriveHud", [](DriveHud& h, FieldReader& f) {
        f.ReadRef("speedText", h.speedText);
        f.ReadRef("gearText", h.gearText);
        f.ReadRef("nitroFill", h.nitroFill);
        f.Read("panel", h.panel);
        f.Read("driftPanel", h.driftPanel);
        f.ReadRef("driftText", h.driftText);
        f.ReadRef("driftXText", h.driftXText);
        f.ReadRef("coinText", h.coinText);
        f.ReadRef("levelText", h.levelText);
        f.ReadRef("driftSlider", h.driftSlider);
    });
}
