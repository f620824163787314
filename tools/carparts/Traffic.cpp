// The traffic pool's models: everyday cars, vans, a bus and a delivery truck in plain paints,
// with the catalogue's lights (headlight beams at night, tail lights) and no garage parts.
#include "Cars.h"

namespace carparts {

namespace {

// A tall box on wheels: a van, a bus or a delivery truck's body. length and height in metres.
BodyPlan Boxy(float length, float width, float height, float wheelRadius) {
    // Builds the plan that the van, bus and delivery truck start from. Only the roof, deck and
    // tail figures follow the length and height arguments; the nose, cowl and overhangs are fixed
    // numbers, so a caller with a bigger body overrides them afterwards.
    BodyPlan b;
    b.length = length; b.width = width; b.wheelRadius = wheelRadius; b.tyreWidth = 1.05f;
    b.frontOverhang = 0.85f; b.rearOverhang = 0.8f; b.rideHeight = 0.28f;
    // The deck and tail stay just under the roof, which keeps the box flat on top to its rear end:
    // a height of 2.1 gives a deckTop of 2.02 and a tailTop of 2.0.
    b.noseTop = 0.95f; b.cowlTop = 1.2f; b.roofHeight = height; b.deckTop = height - 0.08f; b.tailTop = height - 0.1f;
    b.cowl = 0.9f; b.roofFront = 1.5f; b.roofRear = length - 0.12f; b.deck = length - 0.05f;
    b.noseRound = 0.04f; b.tailRound = 0.01f; b.tumblehome = 0.04f; b.roofCrown = 0.02f;
    b.noseDrop = 0.04f; b.tailDrop = 0.01f; b.tail = TailLamp::Tall; b.exhausts = 1;
    return b;
}

// The paint must be the name of an entry in TrafficMaterials. The plan is taken by value, so
// setting body and glass here leaves the caller's copy alone.
TrafficModel Model(int n, const char* kind, BodyPlan b, const char* paint) {
    b.body = paint;
    b.glass = Mat::Glass;
    CarSpec car;
    car.code = n;
    car.kind = kind;
    car.body = std::move(b);
    Json tree = BuildCar(car);
    tree["name"] = "Traffic " + std::to_string(n) + " (" + kind + ")";
    // The name doubles as the output path: the writer in main appends .json to it, so n must be
    // unique or two models land in the same file.
    return {"Traffic/" + std::to_string(n), std::move(tree)};
}

} // namespace

std::vector<TrafficModel> TrafficModels() {
    std::vector<TrafficModel> models;
    models.push_back(Model(0, "hatchback", Hatchback(), "TrafficWhite"));
    models.push_back(Model(1, "hatchback", Hatchback(), "TrafficRed"));
    models.push_back(Model(2, "saloon", Saloon(), "TrafficSilver"));
    models.push_back(Model(3, "saloon", Saloon(), "TrafficNavy"));
    {
        BodyPlan b = Saloon();
        // Replaces the saloon's list of extras instead of adding to it.
        b.extras = {Extra::TaxiSign};
        models.push_back(Model(4, "taxi", b, "TrafficTaxi"));
    }
    {
        BodyPlan b = Boxy(4.9f, 1.95f, 2.1f, 0.36f);
        // Moves the front of the roof back, so cowl to roof takes 0.75 m instead of Boxy's 0.6.
        b.roofFront = 1.65f;
        models.push_back(Model(5, "van", b, "TrafficWhite"));
    }
    {
        BodyPlan b = Boxy(10.5f, 2.5f, 3.0f, 0.5f);
        // The longer overhangs leave 5.5 m of the 10.5 between them; Boxy's own would leave 8.85.
        b.frontOverhang = 2.2f; b.rearOverhang = 2.8f; b.rideHeight = 0.35f;
        b.noseTop = 1.1f; b.cowlTop = 1.3f; b.cowl = 0.2f; b.roofFront = 0.5f;
        models.push_back(Model(6, "bus", b, "TrafficBus"));
    }
    models.push_back(Model(7, "pick-up", Pickup(), "TrafficGreen"));
    {
        BodyPlan b = Boxy(6.8f, 2.3f, 3.1f, 0.46f);
        b.frontOverhang = 1.1f; b.rearOverhang = 1.6f; b.noseTop = 1.25f; b.cowlTop = 1.6f; b.cowl = 0.6f; b.roofFront = 1.05f;
        models.push_back(Model(8, "delivery truck", b, "TrafficCream"));
    }
    models.push_back(Model(9, "crossover", Suv(), "TrafficGrey"));
    return models;
}

// Ten models share nine paints, since the first hatchback and the van are both TrafficWhite.
std::vector<MaterialSpec> TrafficMaterials() {
    return {
        Paint("TrafficWhite", {0.92f, 0.92f, 0.9f, 1}),   Paint("TrafficRed", {0.62f, 0.06f, 0.06f, 1}),
        Paint("TrafficSilver", {0.66f, 0.68f, 0.7f, 1}),  Paint("TrafficNavy", {0.07f, 0.11f, 0.28f, 1}),
        Paint("TrafficTaxi", {0.96f, 0.76f, 0.08f, 1}),   Paint("TrafficBus", {0.1f, 0.45f, 0.25f, 1}),
        Paint("TrafficGreen", {0.2f, 0.34f, 0.18f, 1}),   Paint("TrafficCream", {0.9f, 0.86f, 0.74f, 1}),
        Paint("TrafficGrey", {0.3f, 0.31f, 0.33f, 1}),
    };
}

} // namespace carparts
