/*
 * Binds the TrafficCarControl fields that content may set to their names; route state such as
 * Target and CurrentLine stays out, because each placing by TrafficControl overwrites it.
 */
#include "game/world/TrafficComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/physics/WheelCollider.h"
#include "game/world/TrafficCarControl.h"

void RegisterTrafficComponentTypes() {
    engine::ComponentTypes::Register<TrafficCarControl>("TrafficCarControl", [](TrafficCarControl& c, engine::FieldReader& r) {
        r.Read("LookAtObject", c.LookAtObject);
        r.ReadRef("Wheels", c.Wheels);
        r.Read("WheelTransform", c.WheelTransform);
        r.Read("ComboTrigger", c.ComboTrigger);
        r.Read("SpeedBoost", c.SpeedBoost);
    });
}
