#pragma once
#include "Content.h"
#include "Materials.h"

#include <string>
#include <vector>

namespace carparts {

enum class Lamp { Wide, Slim, Round, Twin, Hood }; // Hood: lying on a low nose's slope
enum class TailLamp { Bar, Split, Round, Tall };
enum class Extra {
    HoodScoop, SideIntakes, RoofRails, RoofLip, Louvres, Diffuser, TaxiSign, LightBar, PoliceBadge, BullBar,
    RallyLights, Fin, LightStrips, RoofScoop, MudFlaps, Splitter
};

// One car body: its plan, its side profile as distances from the nose and heights above the
// ground, and its looks. Numbers are metres.
struct BodyPlan {
    float length = 4.4f, width = 1.8f;
    float frontOverhang = 0.9f, rearOverhang = 0.85f; // axle to nose, axle to tail
    float wheelRadius = 0.33f, tyreWidth = 1.0f;      // tyreWidth: the wheel model's width scale
    float rideHeight = 0.22f;
    float noseTop = 0.72f, cowlTop = 0.92f, roofHeight = 1.42f, deckTop = 0.98f, tailTop = 0.95f;
    float cowl = 1.5f, roofFront = 2.3f, roofRear = 3.4f, deck = 3.9f;
    float beltRise = 0.05f;  // the window line rises this much from the cowl to the deck
    float tumblehome = 0.14f;
    float noseRound = 0.1f, tailRound = 0.07f; // plan view: how much narrower the ends are
    float hoodCrown = 0.04f, roofCrown = 0.05f;
    float flare = 0.0f;      // wider over the wheels
    float chamfer = 0.05f;   // the edge around the front and rear faces
    float noseDrop = 0.07f, tailDrop = 0.04f; // how much the top curves down into the ends
    float bumperRise = 0.06f; // the underside lifts this much at the ends
    float sideGlassEnd = -1; // where the side glass ends (default: the deck)
    float bPillar = 0.5f;    // where the black B-pillar sits along the roof (< 0: none)
    float cabBack = 0;       // a pick-up's cab ends here and its bed begins (0: no bed)
    float bedFloor = 0.9f;
    Lamp lamp = Lamp::Wide;
    TailLamp tail = TailLamp::Bar;
    float lampHeight = 0.0f; // 0: just below the nose top
    std::vector<Extra> extras;
    int exhausts = 2;        // 1 or 2 pipes (0: none)
    // Materials: paint, glass, the lower sides' second colour (empty: the paint).
    std::string body = "CarBody", glass = "CarWindow", accent;
    std::string accentColour; // for extras with a colour of their own (stripes, signs)
};

struct CarSpec {
    int code = 0;
    std::string kind; // hatchback, saloon, ... (a comment in the file)
    BodyPlan body;
    bool special = false;
    float cameraDistance = 5.4f, cameraHeight = 1.0f;
};

// The catalogue's basic bodies, which the special and traffic cars vary.
BodyPlan Hatchback();
BodyPlan Saloon();
BodyPlan Coupe();
BodyPlan Muscle();
BodyPlan Sports();
BodyPlan Supercar();
BodyPlan Suv();
BodyPlan Pickup();

// The tree of "Cars/<code>": CarInfo and the body's parts.
Json BuildCar(const CarSpec& car);

// The 39 cars of the catalogue, codes 0-38, and the model of each.
std::vector<CarSpec> Catalogue();
Json BuildModel(const CarSpec& car);

// The fixed-look and police cars (22-35), made from the ordinary ones (0-21), and the builders of
// the cars with parts of their own.
std::vector<CarSpec> SpecialCars(const std::vector<CarSpec>& ordinary);
Json BuildSpecialCar(const CarSpec& car);
Json BuildLimousine(const CarSpec& car);
Json BuildTruck(const CarSpec& car);
Json BuildMotorcycle(const CarSpec& car);

// The traffic pool's models ("Traffic/<n>"): everyday kinds in their own paints, and those
// paints.
struct TrafficModel {
    std::string name;
    Json tree;
};
std::vector<TrafficModel> TrafficModels();
std::vector<MaterialSpec> TrafficMaterials();

// The player car rig (assets/vehicle/PlayerCar.json) the models are made for: its wheel
// colliders' radius at scale 1 (the wheel models' radius too, so a wheel scale fits both), how far
// a wheel hangs below its collider's mount at rest per unit of wheel scale (half its 0.2 travel),
// and its chassis box, which CarColliderScale scales: 1.76 x 0.62 x 4.2, its top 1.11 up.
inline constexpr float kWheelRadius = 0.34f;
inline constexpr float kSuspensionRest = 0.1f;
inline constexpr float kChassisWidth = 1.76f, kChassisTop = 1.11f, kChassisLength = 4.2f;

} // namespace carparts
