#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/garage/CarInfo.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Bitmap;
class GameObject;
class Material;
class Text3D;
class Transform;
class VehicleController;
class WheelCollider;
} // namespace engine

// Builds the player car's look: the body of the selected car code from its "Cars/<code>" model,
// the wheel colliders and plate placed from its CarInfo, and the cosmetics (paint or skin, wheels
// and their colour, camber, spoiler and its colour, underglow, window tint, tyre smoke, plate
// text) on the shared materials and the car's mounts. The garage calls it to preview and refresh,
// missions when they lend a car. A colour, skin, wheel, spoiler or underglow index outside its
// list (an edited save) is logged and entry 0 is used instead.
class CarAndUpgrades : public engine::Component {
public:
    static engine::Ref<CarAndUpgrades> instance;

    engine::Ref<engine::GameObject> CarBodyObj;
    engine::Ref<engine::GameObject> BodyParent;
    engine::Ref<CarInfo> SelectedCarInfo;
    std::vector<engine::Vec4> CarBodyColor; // the shared palette; entry 8 lies under a skin
    std::shared_ptr<engine::Material> BodyMaterial;
    std::shared_ptr<engine::Material> WindowMaterial;
    std::shared_ptr<engine::Material> SmokeMaterial;
    std::shared_ptr<engine::Bitmap> SelectedBodySkin;
    int SelectedCarNo = 0;
    std::vector<engine::Ref<engine::WheelCollider>> WheelPhysics; // front-left, front-right, rear-left, rear-right
    engine::Vec2 CamberValue{0.0f};
    std::vector<engine::Ref<engine::GameObject>> NeonObj;
    engine::Ref<engine::GameObject> PlateObj;
    engine::Ref<engine::Text3D> PlateText;
    std::array<engine::Ref<engine::GameObject>, 4> OpenedWheelObject;
    std::shared_ptr<engine::Material> WheelPaintMaterial;
    engine::Ref<engine::GameObject> OpenedaSpoilerObject;
    engine::Ref<engine::GameObject> SpoilerSpawnPosition;
    std::shared_ptr<engine::Material> SpoilerPaintMaterial;
    // The camber presets (front, rear) in degrees, by index.
    std::vector<engine::Vec2> CamberPresets;

    void Awake() override;
    // The stored car: its body, plate and cosmetics.
    void Start() override;

    void OpenSelectedCar(int carNo);
    void WheelTransformSet();
    void PlateOpen();
    void BodyPaint(int ColorIndex);
    void SkinSet(int SkinIndex);
    void WheelOpen(int WheelIndex);
    void WheelPaint(int WheelPaintIndex);
    void CamberSet(int CamberIndex);
    void SpoilerOpen(int SpoilerIndex);
    void SpoilerPaint(int SpoilerPaintIndex);
    void NeonOpen(int NeonIndex);
    void WindowPaint(int WindowIndex);
    void SmokePaint(int SmokeIndex);

private:
    // The player car's vehicle controller, through its car assistant; null while there is none.
    engine::VehicleController* Controller() const;
    // The controller's visual wheel k (front-left, front-right, rear-left, rear-right).
    engine::Transform* WheelTransform(int k) const;
    // The palette entry, or entry 0 (logged) for an index outside the palette.
    engine::Vec4 PaletteColor(int index, const char* use) const;
};
