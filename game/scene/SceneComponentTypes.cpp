#include "game/scene/SceneComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/localization/LocalizationComponentTypes.h"
#include "game/ui/JustRotate.h"

void RegisterSceneComponentTypes() {
    engine::RegisterUiComponentTypes();
    Vantrel::RegisterLocalizationComponentTypes();
    engine::ComponentTypes::Register<JustRotate>("JustRotate", [](JustRotate& r, engine::FieldReader& f) {
        f.Read("canRotate", r.canRotate);
        f.Read("speed", r.speed);
    });
}
