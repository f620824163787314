// The fixed-look cars (22-32), the police cars (33-35), the limousine (36), the truck (37) and the
// passenger motorcycle (38).
#include "CarBody.h"
#include "Figures.h"
#include "Materials.h"
#include "Parts.h"

#include <cmath>

namespace carparts {

namespace {

// A copy of a model's tree with one material swapped for another.
Json Recolour(Json tree, const std::string& from, const std::string& to) {
    // The tree came in by value, so the caller's model keeps its materials. Nodes without a mesh
    // are passed over, and names are compared whole.
    if (tree.contains("MeshRenderer"))
        for (auto& m : tree["MeshRenderer"]["materials"])
            if (m == from) m = to;
    if (tree.contains("children"))
        for (auto& c : tree["children"]) c = Recolour(c, from, to);
    return tree;
}

Json Named(Json tree, const std::string& name, const Vec3& position, const Vec3& rotation = Vec3(0.0f),
           const Vec3& scale = Vec3(1.0f)) {
    // Gives a finished model a new name and place. The tree's own four placing keys are replaced,
    // not combined, so an offset on its root would be lost; everything else, children included, is
    // carried over.
    Json n = Node(name, position, rotation, scale);
    for (auto it = tree.begin(); it != tree.end(); ++it)
        if (it.key() != "name" && it.key() != "position" && it.key() != "rotation" && it.key() != "scale") n[it.key()] = *it;
    return n;
}

Json Root(const CarSpec& car) { return Node("Car " + std::to_string(car.code) + " (" + car.kind + ")"); }

// A wing of its own colour on the tail of a fixed-look car.
void AddFixedWing(Json& root, const CarBody& body, int style, const std::string& material) {
    const BodyPlan& b = body.Plan();
    // Distances along the body count from the nose, so this is 0.2 ahead of the tail's end.
    const float s = b.length - 0.2f;
    // The wing sinks 0.01 into the surface so that no gap shows, and widens with the car: a width
    // of 1.9 scales it by about 1.06.
    AddChild(root, Named(Recolour(BuildSpoiler(style), Mat::SpoilerPaint, material), "FixedWing",
                         {0, body.Top(s) - 0.01f, body.Z(s)}, {}, {b.width / 1.8f, 1, 1}));
}

// A wheel that is part of the model (the trailer's, the truck's second axle, the motorcycle's).
Json FixedWheel(const std::string& name, int style, float radius, float width, const Vec3& at, bool right) {
    // Scales the standard wheel to the wanted radius. The width is a factor on top of that, not a
    // measure: 1.1 makes the tyre a tenth wider than its size would give. The half turn makes the
    // two wheels of an axle face opposite ways.
    const float s = radius / kWheelRadius;
    return Named(BuildWheel(style), name, at, {0, right ? 180.0f : 0.0f, 0}, {s * width, s, s});
}

} // namespace

std::vector<CarSpec> SpecialCars(const std::vector<CarSpec>& ordinary) {
    // Starts from a copy of an ordinary car, so whatever a block below doesn't set is inherited.
    // The second argument is a position in the list, not a car code; the highest used is 21, so
    // ordinary needs at least 22 entries.
    auto like = [&](int code, int from, const char* kind) {
        CarSpec c = ordinary[size_t(from)];
        c.code = code;
        c.kind = kind;
        c.special = true;
        // The fixed glass replaces the shared window material, so a change of tint doesn't reach
        // these cars.
        c.body.glass = Mat::Glass;
        // This name must exist in AllMaterials; for code 22 it is "Special22".
        c.body.body = "Special" + std::to_string(code);
        return c;
    };
    std::vector<CarSpec> cars;
    {
        CarSpec c = like(22, 1, "taxi");
        // Assigning extras replaces the inherited list instead of adding to it.
        c.body.extras = {Extra::TaxiSign};
        cars.push_back(c);
    }
    {
        CarSpec c = like(23, 2, "rally hatchback");
        c.body.rideHeight = 0.24f;
        c.body.extras = {Extra::RallyLights, Extra::RoofScoop, Extra::MudFlaps, Extra::RoofLip};
        c.body.accentColour = "Special23Flap";
        cars.push_back(c);
    }
    {
        CarSpec c = like(24, 4, "drift coupe");
        c.body.flare = 0.07f;
        c.body.width = 1.9f;
        c.body.rideHeight = 0.13f;
        c.body.extras = {Extra::Splitter, Extra::Diffuser};
        cars.push_back(c);
    }
    {
        CarSpec c = like(25, 21, "endurance prototype");
        c.body.roofHeight = 1.04f;
        c.body.length = 4.9f;
        c.body.rearOverhang = 1.1f;
        c.body.extras = {Extra::Fin, Extra::Splitter, Extra::Diffuser};
        cars.push_back(c);
    }
    {
        CarSpec c = like(26, 10, "retro grand tourer");
        c.body.lamp = Lamp::Round;
        c.body.tail = TailLamp::Round;
        c.body.accent = "Special26Lower";
        // Clears what the base car brought along; cars 29 and 32 leave the line out and keep
        // theirs.
        c.body.extras = {};
        cars.push_back(c);
    }
    {
        CarSpec c = like(27, 12, "off-roader");
        c.body.rideHeight = 0.46f;
        c.body.wheelRadius = 0.46f;
        c.body.tyreWidth = 1.25f;
        c.body.flare = 0.06f;
        c.body.extras = {Extra::BullBar, Extra::LightBar, Extra::RoofRails};
        cars.push_back(c);
    }
    {
        CarSpec c = like(28, 12, "armoured SUV");
        c.body.noseRound = 0.02f;
        c.body.tumblehome = 0.06f;
        c.body.extras = {Extra::BullBar};
        cars.push_back(c);
    }
    {
        CarSpec c = like(29, 21, "track hypercar");
        cars.push_back(c);
    }
    {
        CarSpec c = like(30, 6, "vintage muscle car");
        c.body.lamp = Lamp::Round;
        c.body.extras = {Extra::HoodScoop};
        cars.push_back(c);
    }
    {
        CarSpec c = like(31, 16, "electric concept");
        c.body.extras = {Extra::LightStrips, Extra::Diffuser};
        // An electric car shows no pipes, whatever number the base car had.
        c.body.exhausts = 0;
        cars.push_back(c);
    }
    {
        CarSpec c = like(32, 18, "golden supercar");
        cars.push_back(c);
    }
    // Police: black with white doors, a light bar and a star.
    for (auto [code, from, kind] : {std::tuple{33, 1, "police saloon"}, {34, 5, "police SUV"}, {35, 19, "police interceptor"}}) {
        CarSpec c = like(code, from, kind);
        // Overrides the name set by like, since the palette has no "Special33" to "Special35".
        c.body.body = "PoliceBlack";
        c.body.accent = "PoliceWhite";
        c.body.accentColour = "PoliceWhite";
        c.body.extras = {Extra::LightBar, Extra::PoliceBadge};
        if (code == 35) c.body.extras.push_back(Extra::HoodScoop);
        cars.push_back(c);
    }
    return cars;
}

Json BuildSpecialCar(const CarSpec& car) {
    Json root = BuildCar(car);
    // Built from the same plan as the model, to look up the heights and positions where the wing
    // goes.
    CarBody body(car.body);
    if (car.code == 24) AddFixedWing(root, body, 4, "Special24Wing");
    // The prototype's wing takes the body's livery material, while the other two have a wing
    // colour of their own.
    if (car.code == 25) AddFixedWing(root, body, 7, "Special25");
    if (car.code == 29) AddFixedWing(root, body, 13, "Special29Wing");
    return root;
}

Json BuildLimousine(const CarSpec& car) {
    Json root = BuildCar(car);
    CarBody body(car.body);
    // The passenger waits beside the rear door, five metres out, and walks in when the mission shows him.
    const float s = body.RearAxle() - 1.2f;
    // The figure faces +z by itself, so turning it by -90 degrees makes it look along -x, toward
    // the car. Subtracting 1.2 from the rear axle puts him ahead of it.
    Json passenger = Named(StandingPerson("Passenger", "Suit"), "LimousinePassanger", {car.body.width * 0.5f + 5.1f, 0, body.Z(s)},
                           {0, -90, 0});
    passenger["active"] = false;
    AddChild(root, passenger);
    // Must equal the node name given above, spelling included, because it refers to the passenger
    // by name.
    root["CarInfo"]["LimousinePassanger"] = "LimousinePassanger";
    return root;
}

Json BuildTruck(const CarSpec& car) {
    Json root = BuildCar(car);
    CarBody body(car.body);
    const BodyPlan& b = car.body;
    const float r = b.wheelRadius;
    // A second driven axle behind the rig's rear wheels.
    const float axle2 = body.RearAxle() + 1.35f;
    // The wheel centres sit at height r, so the tyres touch the ground at y = 0.
    for (int side : {-1, 1})
        AddChild(root, FixedWheel(side < 0 ? "TandemL" : "TandemR", 0, r, b.tyreWidth, {float(side) * body.HalfTrack(), r, body.Z(axle2)},
                                  side > 0));
    // The coupling lies 0.75 behind the first rear axle, between the two axles 1.35 apart.
    AddChild(root, Part("FifthWheel", CylinderShape(0.5f, 0.1f, 20), {Mat::Trim}, {0, b.bedFloor + 0.05f, body.Z(axle2 - 0.6f)}));
    // The trailer: a box van on its own axles, hitched over the tandem.
    const float length = 9.5f, width = 2.5f, height = 2.7f, floor = 1.3f;
    // The trailer's front face reaches 1.2 ahead of the coupling. All its parts are placed from
    // front and floor, so moving either shifts the whole trailer.
    const float front = body.Z(axle2 - 0.6f) + 1.2f;
    Json trailer = Node("TruckTrailer");
    // Centred half a length behind front; in height it runs from 1.3 to 1.3 + 2.7 = 4.0.
    AddChild(trailer, Part("Box", BevelBoxShape({width, height, length}, 0.06f), {"TrailerWhite"},
                           {0, floor + height * 0.5f, front - length * 0.5f}));
    // Wider than the box by 0.01, so each side stands out by 0.005 and doesn't flicker against the
    // wall.
    AddChild(trailer, Part("Stripe", BoxShape({width + 0.01f, 0.35f, length - 0.4f}), {"TruckCab"},
                           {0, floor + 0.5f, front - length * 0.5f}));
    AddChild(trailer, Part("Chassis", BoxShape({1.2f, 0.3f, length - 0.5f}), {Mat::Trim}, {0, floor - 0.15f, front - length * 0.5f}));
    // Set partly into the back wall: of the 0.02 thickness, 0.015 shows behind it.
    AddChild(trailer, Part("RearDoors", BoxShape({width - 0.1f, height - 0.15f, 0.02f}), {"TrailerDoors"},
                           {0, floor + height * 0.5f, front - length - 0.005f}));
    for (int i = 0; i < 3; ++i) {
        // Axles stand 1.0, 2.35 and 3.7 ahead of the trailer's back end.
        const float z = front - length + 1.0f + float(i) * 1.35f;
        for (int side : {-1, 1})
            AddChild(trailer, FixedWheel("Wheel" + std::to_string(i) + (side < 0 ? "L" : "R"), 0, 0.5f, 1.1f,
                                         {float(side) * (width * 0.5f - 0.2f), 0.5f, z}, side > 0));
    }
    AddChild(trailer, Part("TrailerLights", BoxShape({width - 0.3f, 0.1f, 0.03f}), {Mat::LightNormal}, {0, floor - 0.05f, front - length - 0.02f}));
    AddChild(root, trailer);
    root["CarInfo"]["TruckTrailer"] = "TruckTrailer";
    return root;
}

Json BuildMotorcycle(const CarSpec& car) {
    const float r = 0.32f, wheelbase = 1.45f, y = r;
    const float front = wheelbase * 0.5f, rear = -wheelbase * 0.5f;
    // Unlike the other vehicles here, the bike isn't made by BuildCar, so its CarInfo is filled in
    // by hand below.
    Json root = Root(car);
    // The rig's four wheel colliders stand close to the centre line; the bike's own two wheels turn with them.
    const float scale = r / kWheelRadius, mount = r + kSuspensionRest * scale, half = 0.12f;
    Json info;
    info["BodyPos"] = Numbers(Vec3(0.0f));
    info["BodyScale"] = Numbers(Vec3(1.0f));
    // The strings from here on name nodes added further down, with a slash between parent and
    // child. Renaming a node means changing its entry too.
    info["SpoilerPosition"] = "SpoilerPosition";
    info["PlatePosition"] = "PlatePosition";
    info["FlameParent"] = "FlameParent";
    info["ExhaustFlame"] = "FlameParent/ExhaustFlame";
    info["NitroFlame"] = "FlameParent/NitroFlame";
    info["FRWheelPosition"] = Numbers(Vec3(half, mount, front));
    info["FLWheelPosition"] = Numbers(Vec3(-half, mount, front));
    info["RRWheelPosition"] = Numbers(Vec3(half, mount, rear));
    info["RLWheelPosition"] = Numbers(Vec3(-half, mount, rear));
    info["WheelScale"] = Numbers(Vec3(scale));
    info["NeonPosition"] = Numbers(Vec3(0, 0.02f, 0));
    info["NeonScale"] = Numbers(Vec3(0.6f, 1, 2.0f));
    info["isSpecialCar"] = true;
    info["CarLightMesh"] = "TailLight";
    info["LightNormal"] = Mat::LightNormal;
    info["LightBrake"] = Mat::LightBrake;
    info["isMotorcycle"] = true;
    // Wanted size divided by the standard chassis size, which gives a box 0.7 wide, 1.2 high and
    // 2.1 long.
    info["CarColliderScale"] = Numbers(Vec3(0.7f / kChassisWidth, 1.2f / kChassisTop, 2.1f / kChassisLength));
    // The order matters: the first is the rear wheel, the second the front.
    info["MotoWheel1"] = "RearWheel";
    info["MotoWheel2"] = "FrontWheel";
    info["MotorRider"] = "Rider";
    info["MotorPassangerRider"] = "Pillion";
    info["CarCameraDistance"] = Round(car.cameraDistance);
    info["CarCameraHeight"] = Round(car.cameraHeight);
    root["CarInfo"] = info;

    const std::string paint = "MotoPaint";
    AddChild(root, FixedWheel("RearWheel", 21, r, 1.0f, {0, y, rear}, false));
    // Same radius as the rear wheel but a fifth narrower.
    AddChild(root, FixedWheel("FrontWheel", 21, r, 0.8f, {0, y, front}, false));
    // Frame, engine, tank, seat, tail, fairing.
    AddChild(root, Limb("Swingarm", {0, y, rear}, {0, 0.42f, -0.1f}, 0.06f, Mat::Trim));
    AddChild(root, Part("Engine", BevelBoxShape({0.34f, 0.34f, 0.48f}, 0.06f), {Mat::BrakeDisc}, {0, 0.42f, 0.02f}));
    AddChild(root, Part("Tank", BevelBoxShape({0.34f, 0.22f, 0.5f}, 0.09f), {paint}, {0, 0.82f, 0.18f}, {-8, 0, 0}));
    AddChild(root, Part("Seat", BevelBoxShape({0.28f, 0.08f, 0.7f}, 0.035f), {"Leather"}, {0, 0.8f, -0.36f}, {4, 0, 0}));
    // The quarter turn about y lays the profile's x axis along the bike, with positive x toward
    // the tail. The point at 0.6 thus ends at -0.3 - 0.6 = -0.9, where the tail light sits. The
    // fairing and belly pan are turned the same way.
    AddChild(root, Part("Tail", ExtrusionShape({{0, 0}, {0.55f, 0.1f}, {0.6f, 0.18f}, {0.05f, 0.14f}}, 0.22f), {paint},
                        {0, 0.68f, -0.3f}, {0, 90, 0}));
    AddChild(root, Part("Fairing", ExtrusionShape({{-0.25f, 0}, {0.05f, 0.02f}, {0.12f, 0.28f}, {-0.02f, 0.42f}, {-0.18f, 0.3f}}, 0.42f),
                        {paint}, {0, 0.62f, front - 0.28f}, {0, 90, 0}));
    AddChild(root, Part("Screen", BevelBoxShape({0.3f, 0.2f, 0.02f}, 0.008f), {Mat::Glass}, {0, 1.07f, front - 0.2f}, {-35, 0, 0}));
    AddChild(root, Part("BellyPan", ExtrusionShape({{-0.3f, 0}, {0.3f, 0}, {0.25f, 0.16f}, {-0.2f, 0.18f}}, 0.3f), {paint},
                        {0, 0.22f, 0.05f}, {0, 90, 0}));
    for (int side : {-1, 1}) {
        const float sx = float(side);
        // Starts at the front axle and leans back 0.28 over a rise of 0.63, a rake of about 24
        // degrees.
        AddChild(root, Limb(side < 0 ? "ForkL" : "ForkR", {sx * 0.09f, y, front}, {sx * 0.09f, 0.95f, front - 0.28f}, 0.045f, Mat::Chrome));
        AddChild(root, Limb(side < 0 ? "BarL" : "BarR", {0, 0.98f, front - 0.26f}, {sx * 0.36f, 0.98f, front - 0.34f}, 0.035f, Mat::Trim));
        AddChild(root, Part(side < 0 ? "FootpegL" : "FootpegR", BoxShape({0.12f, 0.03f, 0.05f}), {Mat::Trim}, {sx * 0.2f, 0.38f, -0.25f}));
    }
    AddChild(root, Part("HeadLight", CylinderShape(0.085f, 0.05f, 16), {Mat::HeadLight}, {0, 0.82f, front - 0.01f}, {90, 0, 0}));
    // Shares the lamp's position, so move both together.
    AddChild(root, HeadlightBeam("HeadlightBeam", {0, 0.82f, front - 0.01f}));
    AddChild(root, Part("TailLight", BevelBoxShape({0.16f, 0.05f, 0.03f}, 0.01f), {Mat::LightNormal}, {0, 0.84f, -0.9f}));
    AddChild(root, Part("Exhaust", CylinderShape(0.05f, 0.5f, 12), {Mat::Chrome}, {0.16f, 0.38f, -0.6f}, {80, 0, 0}));
    AddChild(root, Part("RearFender", BevelBoxShape({0.16f, 0.04f, 0.3f}, 0.015f), {Mat::Trim}, {0, 0.68f, -0.82f}, {30, 0, 0}));
    // Carries no mesh; it marks where a plate goes, tilted and shrunk to suit the bike.
    AddChild(root, Node("PlatePosition", {0, 0.6f, -0.98f}, {-20, 0, 0}, {0.45f, 0.9f, 1}));
    AddChild(root, Node("SpoilerPosition", {0, 0.9f, -0.8f}));
    // Uses the exhaust pipe's x of 0.16 and lies toward its rear end, so the flames leave the
    // pipe.
    Json flames = Node("FlameParent", {0.16f, 0.3f, -0.86f});
    Json exhaust = Node("ExhaustFlame"), nitro = Node("NitroFlame");
    // Both flames start hidden.
    exhaust["active"] = false;
    nitro["active"] = false;
    // The profile tapers to radius 0 at its far end, and the turn of -90 degrees about x points it
    // backward. The nitro flame is built alike but reaches 0.75 instead of 0.45.
    AddChild(exhaust, Part("Flame", LatheShape({{0.03f, 0}, {0.05f, 0.07f}, {0.025f, 0.3f}, {0, 0.45f}}, 10), {Mat::Flame}, {}, {-90, 0, 0}));
    AddChild(nitro, Part("Flame", LatheShape({{0.04f, 0}, {0.06f, 0.1f}, {0.03f, 0.5f}, {0, 0.75f}}, 10), {Mat::NitroFlame}, {}, {-90, 0, 0}));
    AddChild(flames, exhaust);
    AddChild(flames, nitro);
    AddChild(root, flames);
    // The rider, and the pillion who rides along in the passenger mode.
    AddChild(root, Named(SittingRider("Rider", "RiderSuit", 0.62f, 0.55f), "Rider", {0, 0.86f, -0.22f}));
    // Sits 0.4 behind the rider, with a short reach that ends near z = -0.32, just behind the
    // rider's hips.
    Json pillion = Named(SittingRider("Pillion", "PillionJacket", 0.3f, 0.25f), "Pillion", {0, 0.9f, -0.62f});
    // Hidden until the passenger mode needs the second figure.
    pillion["active"] = false;
    AddChild(root, pillion);
    return root;
}

} // namespace carparts
