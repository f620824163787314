// The catalogue's bodies. Codes 0-21 take the shared paint; 22-32 have a fixed look; 33-35 are the
// police cars; 36 the limousine, 37 the truck, 38 the passenger motorcycle.
#include "Cars.h"
#include "Materials.h"

namespace carparts {

// The distances from the nose run in order here and in the bodies below: cowl, roof front, roof
// rear, deck, then the full length. For this one that is 1.05, 1.85, 3.45, 3.82 and 3.95, so the
// tail falls away within 0.13 m of the deck point. The wheelbase is not stored but follows from
// length less both overhangs: 3.95 - 0.78 - 0.62 = 2.55.
BodyPlan Hatchback() {
    BodyPlan b;
    b.length = 3.95f; b.width = 1.76f; b.frontOverhang = 0.78f; b.rearOverhang = 0.62f;
    b.wheelRadius = 0.329f; b.rideHeight = 0.2f;
    b.noseTop = 0.74f; b.cowlTop = 0.96f; b.roofHeight = 1.47f; b.deckTop = 1.12f; b.tailTop = 1.02f;
    b.cowl = 1.05f; b.roofFront = 1.85f; b.roofRear = 3.45f; b.deck = 3.82f;
    b.tumblehome = 0.13f; b.tail = TailLamp::Tall; b.exhausts = 1;
    return b;
}

// The deck point at 3.95 leaves 0.7 m of boot before the tail, which is what sets this profile
// apart from the hatchback's. Several catalogue entries start from this plan, so a changed number
// here also reaches those that don't override it.
BodyPlan Saloon() {
    BodyPlan b;
    b.length = 4.65f; b.width = 1.82f; b.frontOverhang = 0.92f; b.rearOverhang = 0.98f;
    b.wheelRadius = 0.35f; b.rideHeight = 0.2f;
    b.noseTop = 0.7f; b.cowlTop = 0.93f; b.roofHeight = 1.44f; b.deckTop = 1.02f; b.tailTop = 0.98f;
    b.cowl = 1.45f; b.roofFront = 2.25f; b.roofRear = 3.3f; b.deck = 3.95f;
    b.tumblehome = 0.15f; b.tail = TailLamp::Split;
    return b;
}

// The roof is just 0.7 m long (2.35 to 3.05) and the rear slope behind it is longer, 0.95 m down
// to the deck.
BodyPlan Coupe() {
    BodyPlan b;
    b.length = 4.5f; b.width = 1.84f; b.frontOverhang = 0.9f; b.rearOverhang = 0.85f;
    b.wheelRadius = 0.36f; b.rideHeight = 0.17f;
    b.noseTop = 0.7f; b.cowlTop = 0.9f; b.roofHeight = 1.33f; b.deckTop = 0.98f; b.tailTop = 0.95f;
    b.cowl = 1.6f; b.roofFront = 2.35f; b.roofRear = 3.05f; b.deck = 4.0f;
    b.tumblehome = 0.17f; b.beltRise = 0.08f; b.lamp = Lamp::Slim; b.tail = TailLamp::Bar;
    return b;
}

// The bonnet is long and nearly flat: it climbs 0.1 m, from 0.88 to 0.98, over 1.85 m. The small
// end rounding and chamfer keep the plan boxy.
BodyPlan Muscle() {
    BodyPlan b;
    b.length = 4.8f; b.width = 1.92f; b.frontOverhang = 0.95f; b.rearOverhang = 0.95f;
    b.wheelRadius = 0.371f; b.tyreWidth = 1.15f; b.rideHeight = 0.2f;
    b.noseTop = 0.88f; b.cowlTop = 0.98f; b.roofHeight = 1.36f; b.deckTop = 1.02f; b.tailTop = 1.0f;
    b.cowl = 1.85f; b.roofFront = 2.55f; b.roofRear = 3.25f; b.deck = 4.05f;
    b.noseRound = 0.04f; b.tailRound = 0.04f; b.hoodCrown = 0.03f; b.chamfer = 0.04f;
    b.tumblehome = 0.16f; b.flare = 0.03f; b.lamp = Lamp::Twin; b.tail = TailLamp::Bar;
    b.extras = {Extra::HoodScoop};
    return b;
}

// The low nose makes the bonnet climb 0.26 m to the cowl, against 0.1 m on the muscle car. Cars
// that vary this plan keep its diffuser unless they assign a new extras list.
BodyPlan Sports() {
    BodyPlan b;
    b.length = 4.4f; b.width = 1.88f; b.frontOverhang = 0.88f; b.rearOverhang = 0.8f;
    b.wheelRadius = 0.36f; b.tyreWidth = 1.1f; b.rideHeight = 0.14f;
    b.noseTop = 0.6f; b.cowlTop = 0.86f; b.roofHeight = 1.24f; b.deckTop = 0.98f; b.tailTop = 0.94f;
    b.cowl = 1.55f; b.roofFront = 2.3f; b.roofRear = 2.85f; b.deck = 3.95f;
    b.noseRound = 0.14f; b.tumblehome = 0.2f; b.flare = 0.04f; b.beltRise = 0.06f;
    b.lamp = Lamp::Slim; b.tail = TailLamp::Round; b.extras = {Extra::Diffuser};
    return b;
}

// The deck, at 0.98, stands 0.24 m above the cowl, so the body rises towards the back.
BodyPlan Supercar() {
    BodyPlan b;
    b.length = 4.55f; b.width = 1.98f; b.frontOverhang = 1.0f; b.rearOverhang = 0.95f;
    b.wheelRadius = 0.371f; b.tyreWidth = 1.2f; b.rideHeight = 0.12f;
    b.noseTop = 0.5f; b.cowlTop = 0.74f; b.roofHeight = 1.13f; b.deckTop = 0.98f; b.tailTop = 0.92f;
    b.cowl = 1.3f; b.roofFront = 2.05f; b.roofRear = 2.65f; b.deck = 3.55f;
    b.noseRound = 0.18f; b.tailRound = 0.1f; b.tumblehome = 0.24f; b.flare = 0.05f; b.beltRise = 0.1f;
    // A negative bPillar means no pillar at all. The Hood lamp lies on the bonnet's slope, so it
    // goes with a nose as low as this one; a variant that raises the nose should choose its lamp
    // again.
    b.bPillar = -1; b.lamp = Lamp::Hood; b.tail = TailLamp::Bar; b.noseDrop = 0.05f;
    b.extras = {Extra::SideIntakes, Extra::Louvres, Extra::Diffuser};
    return b;
}

// The roof runs 2.3 m and the deck point sits 0.08 m from the tail, which makes the back almost
// upright.
BodyPlan Suv() {
    BodyPlan b;
    b.length = 4.7f; b.width = 1.94f; b.frontOverhang = 0.92f; b.rearOverhang = 0.95f;
    b.wheelRadius = 0.403f; b.rideHeight = 0.34f;
    b.noseTop = 1.02f; b.cowlTop = 1.18f; b.roofHeight = 1.78f; b.deckTop = 1.38f; b.tailTop = 1.3f;
    b.cowl = 1.35f; b.roofFront = 2.05f; b.roofRear = 4.35f; b.deck = 4.62f;
    b.noseRound = 0.06f; b.tailRound = 0.04f; b.tumblehome = 0.1f; b.hoodCrown = 0.03f;
    b.bumperRise = 0.08f; b.flare = 0.03f; b.tail = TailLamp::Tall; b.extras = {Extra::RoofRails};
    return b;
}

BodyPlan Pickup() {
    BodyPlan b;
    b.length = 5.3f; b.width = 1.96f; b.frontOverhang = 0.95f; b.rearOverhang = 1.15f;
    b.wheelRadius = 0.413f; b.rideHeight = 0.38f;
    b.noseTop = 1.12f; b.cowlTop = 1.25f; b.roofHeight = 1.85f; b.deckTop = 1.2f; b.tailTop = 1.2f;
    // roofRear, deck and cabBack share the value 3.35, so the cab ends in a vertical back wall and
    // the bed starts right there; move the three together. The bed is 5.3 - 3.35 = 1.95 m long,
    // and its floor lies 0.42 m below the 1.2 m deck height.
    b.cowl = 1.55f; b.roofFront = 2.2f; b.roofRear = 3.35f; b.deck = 3.35f; b.cabBack = 3.35f; b.bedFloor = 0.78f;
    b.noseRound = 0.04f; b.tailRound = 0.02f; b.tumblehome = 0.08f; b.hoodCrown = 0.03f; b.bumperRise = 0.08f;
    b.flare = 0.04f; b.tail = TailLamp::Tall; b.exhausts = 1;
    return b;
}

namespace {

// Fills in what all entries have in common. The special flag and the camera keep CarSpec's
// defaults (false, 5.4 and 1.0), so a car that needs others sets them on the result before it is
// added.
CarSpec Car(int code, const char* kind, BodyPlan b) {
    CarSpec c;
    c.code = code;
    c.kind = kind;
    c.body = std::move(b);
    return c;
}

} // namespace

// Builds the list in code order, so an entry's index equals its code for 0-21. Variants copy a
// basic body and overwrite some fields; whatever they leave alone comes from that body.
std::vector<CarSpec> Catalogue() {
    std::vector<CarSpec> cars;
    cars.push_back(Car(0, "hatchback", Hatchback()));
    cars.push_back(Car(1, "saloon", Saloon()));
    {
        BodyPlan b = Hatchback(); // hot hatch: lower, wider, roof lip
        // The overhangs stay as they were, so the added 0.15 m of length goes into the wheelbase,
        // 2.55 to 2.7.
        b.length = 4.1f; b.width = 1.8f; b.rideHeight = 0.16f; b.roofHeight = 1.42f; b.wheelRadius = 0.35f;
        b.flare = 0.03f; b.lamp = Lamp::Slim; b.exhausts = 2; b.extras = {Extra::RoofLip, Extra::Diffuser};
        cars.push_back(Car(2, "hot hatchback", b));
    }
    {
        BodyPlan b = Saloon(); // sports saloon
        b.rideHeight = 0.17f; b.roofHeight = 1.4f; b.lamp = Lamp::Slim; b.tail = TailLamp::Bar; b.wheelRadius = 0.36f;
        cars.push_back(Car(3, "sports saloon", b));
    }
    cars.push_back(Car(4, "coupe", Coupe()));
    {
        BodyPlan b = Suv(); // compact crossover
        b.length = 4.35f; b.width = 1.84f; b.roofHeight = 1.62f; b.rideHeight = 0.28f; b.wheelRadius = 0.371f;
        // The SUV's deck point at 4.62 would lie beyond this car's 4.35 m length, so the roof's
        // rear and the deck must move forward along with the shorter tail.
        b.roofRear = 3.95f; b.deck = 4.28f; b.noseTop = 0.92f; b.cowlTop = 1.08f; b.deckTop = 1.25f; b.tailTop = 1.2f;
        // The empty list removes the roof rails that came with the SUV body.
        b.lamp = Lamp::Slim; b.extras = {};
        cars.push_back(Car(5, "crossover", b));
    }
    cars.push_back(Car(6, "muscle car", Muscle()));
    cars.push_back(Car(7, "sports car", Sports()));
    {
        BodyPlan b = Saloon(); // executive saloon: long and stately
        // The wheelbase grows to 5.05 - 0.95 - 1.05 = 3.05, 0.3 m more than the saloon's.
        b.length = 5.05f; b.width = 1.9f; b.frontOverhang = 0.95f; b.rearOverhang = 1.05f; b.roofHeight = 1.47f;
        b.roofRear = 3.6f; b.deck = 4.25f; b.cowl = 1.6f; b.roofFront = 2.45f; b.wheelRadius = 0.371f;
        b.noseRound = 0.06f; b.lamp = Lamp::Wide; b.tail = TailLamp::Split;
        cars.push_back(Car(8, "executive saloon", b));
    }
    cars.push_back(Car(9, "pick-up", Pickup()));
    {
        BodyPlan b = Coupe(); // grand tourer coupe
        // The cowl moves back 0.25 m, the same as the added length, so the extra metal is in the
        // bonnet and not the cabin.
        b.length = 4.75f; b.width = 1.9f; b.cowl = 1.85f; b.roofFront = 2.6f; b.roofRear = 3.25f; b.deck = 4.2f;
        b.lamp = Lamp::Wide; b.tail = TailLamp::Split; b.wheelRadius = 0.371f;
        cars.push_back(Car(10, "grand tourer", b));
    }
    {
        BodyPlan b = Muscle(); // fastback muscle
        // Pulling the roof's rear forward and the deck back stretches the rear slope from 0.8 m to
        // 1.3 m, which gives the fastback line.
        b.roofRear = 3.0f; b.deck = 4.3f; b.deckTop = 1.0f; b.lamp = Lamp::Round; b.tail = TailLamp::Split;
        // Assigning extras replaces the whole list, so the scoop has to be named again to survive.
        b.extras = {Extra::HoodScoop, Extra::Splitter};
        cars.push_back(Car(11, "fastback muscle car", b));
    }
    cars.push_back(Car(12, "SUV", Suv()));
    {
        BodyPlan b = Sports(); // targa-roofed sports car: short and round
        b.length = 4.2f; b.roofRear = 2.75f; b.deck = 3.8f; b.lamp = Lamp::Round; b.tail = TailLamp::Bar;
        b.noseTop = 0.62f; b.tumblehome = 0.22f;
        cars.push_back(Car(13, "roadster coupe", b));
    }
    {
        BodyPlan b = Hatchback(); // retro city car: small, upright
        // A car this short needs the whole profile shifted: the hatchback's deck point at 3.82
        // would be past the 3.6 m tail.
        b.length = 3.6f; b.width = 1.7f; b.frontOverhang = 0.62f; b.rearOverhang = 0.5f; b.wheelRadius = 0.318f;
        b.roofHeight = 1.45f; b.cowl = 0.8f; b.roofFront = 1.55f; b.roofRear = 3.15f; b.deck = 3.5f;
        b.noseRound = 0.14f; b.tailRound = 0.12f; b.lamp = Lamp::Round; b.tail = TailLamp::Round;
        cars.push_back(Car(14, "retro city car", b));
    }
    {
        BodyPlan b = Pickup(); // sport pick-up
        // The cab and bed distances stay the pick-up's, so cabBack still matches the roof's rear
        // and the deck.
        b.rideHeight = 0.3f; b.roofHeight = 1.72f; b.wheelRadius = 0.403f; b.lamp = Lamp::Slim; b.exhausts = 2;
        b.extras = {Extra::LightBar};
        cars.push_back(Car(15, "sport pick-up", b));
    }
    cars.push_back(Car(16, "supercar", Supercar()));
    {
        BodyPlan b = Sports(); // long-nosed sports car
        // Roof and deck points move back by the same 0.2 m as the tail and the cowl by 0.25 m, so
        // the roof keeps its 0.55 m length behind a longer bonnet.
        b.length = 4.6f; b.cowl = 1.8f; b.roofFront = 2.5f; b.roofRear = 3.05f; b.deck = 4.15f;
        b.lamp = Lamp::Wide; b.tail = TailLamp::Split;
        cars.push_back(Car(17, "front-engined sports car", b));
    }
    {
        BodyPlan b = Supercar(); // wedge supercar
        b.noseTop = 0.44f; b.cowlTop = 0.7f; b.roofHeight = 1.1f; b.cowl = 1.2f; b.roofFront = 2.0f;
        // This list drops the supercar's louvres and diffuser in favour of the fin.
        b.noseRound = 0.1f; b.lamp = Lamp::Hood; b.extras = {Extra::SideIntakes, Extra::Fin};
        cars.push_back(Car(18, "wedge supercar", b));
    }
    {
        BodyPlan b = Muscle(); // modern muscle
        b.noseTop = 0.82f; b.lamp = Lamp::Slim; b.tail = TailLamp::Bar; b.extras = {Extra::HoodScoop, Extra::Diffuser};
        cars.push_back(Car(19, "modern muscle car", b));
    }
    {
        BodyPlan b = Supercar(); // mid-engined GT
        // The extras are untouched, so the intakes, louvres and diffuser of the supercar remain.
        b.roofHeight = 1.16f; b.roofRear = 2.85f; b.deck = 3.8f; b.lamp = Lamp::Wide; b.tail = TailLamp::Round;
        cars.push_back(Car(20, "mid-engined GT", b));
    }
    {
        BodyPlan b = Supercar(); // hypercar
        b.length = 4.7f; b.width = 2.02f; b.roofHeight = 1.1f; b.noseTop = 0.46f; b.flare = 0.07f;
        b.extras = {Extra::SideIntakes, Extra::Louvres, Extra::Splitter, Extra::Diffuser, Extra::Fin};
        cars.push_back(Car(21, "hypercar", b));
    }
    // This must come after code 21 and before 36: SpecialCars derives its cars from the ordinary
    // ones, which are all the list holds at this point. It runs once, before the first push, so
    // the growing list does not feed back into it.
    for (CarSpec& c : SpecialCars(cars)) cars.push_back(std::move(c));
    {
        BodyPlan b = Saloon(); // limousine: a saloon stretched by two metres
        // Nearly all the stretch is between the axles: the wheelbase is 4.6 m against the saloon's
        // 2.75, and the roof grows from 1.05 m to 2.65 m. The camera is moved back below to suit
        // the length.
        b.length = 6.6f; b.width = 1.9f; b.frontOverhang = 0.95f; b.rearOverhang = 1.05f; b.wheelRadius = 0.36f;
        b.cowl = 1.6f; b.roofFront = 2.4f; b.roofRear = 5.05f; b.deck = 5.7f; b.roofHeight = 1.48f;
        b.bPillar = 0.32f; b.lamp = Lamp::Wide; b.body = "LimoBlack"; b.glass = Mat::Glass;
        CarSpec c = Car(36, "limousine", b);
        c.special = true;
        c.cameraDistance = 7.6f;
        c.cameraHeight = 1.3f;
        cars.push_back(c);
    }
    {
        BodyPlan b; // truck: a tractor unit whose trailer is part of the model
        b.length = 6.6f; b.width = 2.45f; b.frontOverhang = 1.25f; b.rearOverhang = 2.45f; b.wheelRadius = 0.52f; b.tyreWidth = 1.1f;
        b.rideHeight = 0.6f; b.noseTop = 1.55f; b.cowlTop = 1.75f; b.roofHeight = 3.25f; b.deckTop = 1.3f; b.tailTop = 1.3f;
        // As on the pick-up, the roof's rear, the deck and cabBack coincide, here at 3.0, for an
        // upright cab back. That leaves 3.6 m of low bed behind it.
        b.cowl = 1.25f; b.roofFront = 1.75f; b.roofRear = 3.0f; b.deck = 3.0f; b.cabBack = 3.0f; b.bedFloor = 1.22f;
        b.noseRound = 0.08f; b.tailRound = 0.0f; b.tumblehome = 0.05f; b.hoodCrown = 0.05f; b.roofCrown = 0.04f;
        b.chamfer = 0.06f; b.bumperRise = 0.05f; b.noseDrop = 0.12f; b.bPillar = -1; b.lamp = Lamp::Wide; b.tail = TailLamp::Split;
        b.exhausts = 0; b.body = "TruckCab"; b.glass = Mat::Glass; b.extras = {Extra::LightBar};
        CarSpec c = Car(37, "truck", b);
        c.special = true;
        c.cameraDistance = 6.6f;
        c.cameraHeight = 2.4f;
        cars.push_back(c);
    }
    {
        // The plan stays at BodyPlan's defaults, which describe a 4.4 m car, so don't take the
        // motorcycle's measurements from it.
        CarSpec c = Car(38, "passenger motorcycle", BodyPlan{});
        c.special = true;
        c.cameraDistance = 4.2f;
        cars.push_back(c);
    }
    return cars;
}

// Picks the builder by code alone; the special flag plays no part. Codes 36-38 need their own
// cases because the test for 22 and above would otherwise claim them, and a new code such as 39
// goes to BuildSpecialCar unless it gets a case too.
Json BuildModel(const CarSpec& car) {
    switch (car.code) {
    case 36: return BuildLimousine(car);
    case 37: return BuildTruck(car);
    case 38: return BuildMotorcycle(car);
    default: return car.code >= 22 ? BuildSpecialCar(car) : BuildCar(car);
    }
}

} // namespace carparts
