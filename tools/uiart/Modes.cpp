#include "tools/uiart/Modes.h"

#include <vector>

namespace uiart {

namespace {

// Drawn on a 128 x 128 grid (y down) and saved at twice that. `faint` is painted see-through
// under the solid shape: beams, trails, smoke.
struct ModeIcon {
    const char* name;
    Sdf solid;
    Sdf faint;
};

Sdf Nothing() {
    return [](P) { return 1e9f; };
}

// A car seen from above, nose up, with its windscreen and rear window cut out.
Sdf CarTop(P c, float degrees, float k = 1) {
    Sdf body = RoundBox(c, {14 * k, 26 * k}, 10 * k);
    Sdf glass = Union(RoundBox({c.x, c.y - 9 * k}, {10 * k, 5 * k}, 3 * k), RoundBox({c.x, c.y + 13 * k}, {10 * k, 4 * k}, 3 * k));
    return Turned(Subtract(body, glass), c, degrees);
}

Sdf WheelAt(P c, float r) { return Subtract(Circle(c, r), Circle(c, r * 0.38f)); }

Sdf Stopwatch(P c, float r) {
    Sdf face = Ring(c, r, 11);
    Sdf crown = Union(RoundBox({c.x, c.y - r - 14}, {11, 5}, 2), Segment({c.x, c.y - r - 10}, {c.x, c.y - r}, 8));
    Sdf button = Turned(RoundBox({c.x + r * 0.78f, c.y - r * 0.78f}, {6, 4}, 2), {c.x + r * 0.78f, c.y - r * 0.78f}, 45);
    Sdf hands = Union(Segment(c, {c.x, c.y - r * 0.6f}, 8), Segment(c, {c.x + r * 0.45f, c.y + r * 0.2f}, 8));
    return Union(Union(face, crown), Union(button, hands));
}

// A motorcycle from the side, wheels on the ground line y = 100.
Sdf Motorcycle() {
    Sdf wheels = Union(Ring({30, 86}, 14, 7), Ring({98, 86}, 14, 7));
    Sdf hubs = Union(Circle({30, 86}, 4), Circle({98, 86}, 4));
    Sdf body = Polygon({{34, 72}, {52, 58}, {82, 58}, {90, 66}, {72, 80}, {44, 82}});
    Sdf seat = RoundBox({50, 56}, {16, 4}, 4);
    Sdf fork = Union(Segment({98, 86}, {86, 52}, 7), Segment({86, 52}, {78, 46}, 6));
    Sdf swing = Segment({30, 86}, {54, 76}, 7);
    return Union(Union(Union(wheels, hubs), Union(body, seat)), Union(fork, swing));
}

Sdf Helicopter() {
    Sdf cabin = RoundBox({54, 70}, {30, 22}, 20);
    Sdf window = Intersect(RoundBox({54, 70}, {24, 16}, 14), Box({38, 62}, {14, 10}));
    Sdf boom = Polygon({{76, 60}, {120, 54}, {120, 62}, {78, 78}});
    Sdf tailRotor = Segment({118, 44}, {118, 70}, 5);
    Sdf rotor = Union(Segment({10, 34}, {104, 34}, 7), Segment({56, 34}, {56, 48}, 8));
    Sdf skids = Union(Segment({26, 104}, {84, 104}, 6), Union(Segment({38, 90}, {36, 104}, 5), Segment({68, 90}, {70, 104}, 5)));
    return Union(Union(Subtract(cabin, window), boom), Union(Union(tailRotor, rotor), skids));
}

Sdf Ground(float y, float x0, float x1) { return Segment({x0, y}, {x1, y}, 5); }

std::vector<ModeIcon> ModeIcons(const std::map<std::string, Sdf>& icons) {
    const P c{64, 64};
    const Sdf& car = icons.at("Car");
    std::vector<ModeIcon> out;

    // A street race: the chequered flag rushing on.
    {
        Sdf lines = Union(Segment({8, 40}, {30, 40}, 7), Union(Segment({4, 58}, {30, 58}, 7), Segment({12, 76}, {30, 76}, 7)));
        out.push_back({"ModeSprint", Union(Placed(icons.at("Flag"), {22, 6}, 0.85f), lines), Nothing()});
    }
    // A lap race: two arrows chasing each other round a chequered square.
    {
        const float r = 44;
        auto on = [&](float radius, float degrees) {
            const float a = degrees * 3.14159265f / 180.0f;
            return P{c.x + std::sin(a) * radius, c.y - std::cos(a) * radius};
        };
        Sdf arrows = Union(Arc(c, r, 11, 20, 140), Arc(c, r, 11, 200, 320));
        for (float end : {140.0f, 320.0f})
            arrows = Union(arrows, Polygon({on(r, end + 28), on(r - 17, end), on(r + 17, end)}));
        Sdf checks = Outline(Box(c, {18, 18}), 4);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if ((i + j) % 2 == 0) checks = Union(checks, Box({52 + float(i) * 12, 52 + float(j) * 12}, {6, 6}));
        out.push_back({"ModeCircuit", Union(arrows, checks), Nothing()});
    }
    // Drifting: a car sliding sideways through a bend, smoke from its rear tyres.
    {
        Sdf marks = Union(Arc({136, 136}, 92, 7, 280, 325), Arc({136, 136}, 64, 7, 285, 325));
        Sdf smoke = Union(Circle({24, 100}, 17), Union(Circle({50, 114}, 12), Circle({10, 76}, 10)));
        out.push_back({"ModeDrift", CarTop({76, 52}, 50, 1.35f), Union(marks, smoke)});
    }
    // Time left: a stopwatch with a plus.
    {
        Sdf plus = Union(Segment({106, 12}, {106, 40}, 10), Segment({92, 26}, {120, 26}, 10));
        out.push_back({"ModeTimeLeft", Union(Stopwatch({56, 74}, 38), plus), Nothing()});
    }
    // Traffic racer: squeezing past another car, a spark where they nearly touch.
    {
        Sdf cars = Union(CarTop({34, 74}, 0, 1.3f), CarTop({94, 50}, 0, 1.3f));
        Sdf spark = Polygon({{64, 38}, {69, 56}, {84, 62}, {69, 68}, {64, 86}, {59, 68}, {44, 62}, {59, 56}});
        Sdf wake = Union(Segment({86, 94}, {86, 122}, 6), Segment({102, 94}, {102, 114}, 6));
        out.push_back({"ModePassNear", Union(cars, spark), wake});
    }
    // Speed trap: a roadside camera flashing.
    {
        Sdf body = Subtract(RoundBox({70, 44}, {34, 20}, 7), Circle({50, 44}, 11));
        Sdf lens = Union(Ring({50, 44}, 11, 4), Circle({50, 44}, 5));
        Sdf pole = Union(Segment({78, 64}, {78, 110}, 10), Segment({60, 112}, {96, 112}, 8));
        Sdf flash = Union(Segment({22, 30}, {8, 20}, 6), Union(Segment({18, 44}, {2, 44}, 6), Segment({22, 58}, {8, 68}, 6)));
        out.push_back({"ModeRadar", Union(Union(body, lens), Union(pole, flash)), Nothing()});
    }
    // Top speed: a speedometer with its needle at the top of the scale.
    {
        const P g{64, 70};
        Sdf dial = Arc(g, 48, 10, 235, 125);
        for (int i = 0; i <= 8; ++i) {
            const float a = (235.0f + 31.25f * float(i)) * 3.14159265f / 180.0f;
            dial = Union(dial, Segment({g.x + std::sin(a) * 28, g.y - std::cos(a) * 28}, {g.x + std::sin(a) * 36, g.y - std::cos(a) * 36}, 5));
        }
        const float n = 108.0f * 3.14159265f / 180.0f;
        Sdf needle = Union(Segment(g, {g.x + std::sin(n) * 40, g.y - std::cos(n) * 40}, 8), Circle(g, 11));
        out.push_back({"ModeSpeed", Union(dial, needle), Arc(g, 48, 10, 60, 125)});
    }
    // Free drift: a car spinning donuts inside its own dashed circle of tyre marks.
    {
        Sdf dashes = Nothing();
        for (int i = 0; i < 12; ++i) dashes = Union(dashes, Arc(c, 52, 7, float(i) * 30.0f, float(i) * 30.0f + 17.0f));
        Sdf smoke = Union(Circle({36, 94}, 10), Circle({24, 80}, 7));
        out.push_back({"ModeDriftFree", Union(CarTop(c, 60), dashes), smoke});
    }
    // Truck trailer: a cab pulling a flat trailer with a car on it.
    {
        Sdf cab = Subtract(Polygon({{94, 46}, {112, 46}, {122, 66}, {122, 92}, {94, 92}}), Polygon({{100, 52}, {109, 52}, {116, 66}, {100, 66}}));
        Sdf bed = Union(Box({50, 88}, {46, 4}), Box({96, 90}, {4, 4}));
        Sdf wheels = Union(Union(WheelAt({20, 100}, 9), WheelAt({42, 100}, 9)), WheelAt({108, 100}, 10));
        Sdf load = Placed(car, {6, 17}, 0.6f);
        out.push_back({"ModeTruck", Union(Union(cab, bed), Union(wheels, load)), Nothing()});
    }
    // Cop chase: a car with its light bar flashing.
    {
        Sdf lights = RoundBox({64, 46}, {16, 5}, 3);
        Sdf rays = Union(Segment({42, 36}, {32, 24}, 6), Union(Segment({64, 34}, {64, 16}, 6), Segment({86, 36}, {96, 24}, 6)));
        out.push_back({"ModeCopChase", Union(Placed(car, {0, 12}, 1), Union(lights, rays)), Nothing()});
    }
    // Limousine: a stretched car with three side windows, a sparkle on its roof.
    {
        Sdf body = RoundBox({64, 82}, {62, 11}, 9);
        Sdf cabin = Polygon({{16, 74}, {28, 60}, {98, 60}, {112, 74}});
        Sdf glass = Union(Polygon({{26, 72}, {32, 64}, {46, 64}, {46, 72}}),
                          Union(Box({64, 68}, {12, 4}), Polygon({{82, 72}, {82, 64}, {95, 64}, {102, 72}})));
        Sdf shape = Subtract(Union(body, cabin), Union(glass, Union(Circle({24, 94}, 14), Circle({104, 94}, 14))));
        shape = Union(shape, Union(Circle({24, 94}, 9.5f), Circle({104, 94}, 9.5f)));
        Sdf sparkle = Polygon({{104, 16}, {108, 30}, {122, 34}, {108, 38}, {104, 52}, {100, 38}, {86, 34}, {100, 30}});
        out.push_back({"ModeLimousine", Union(shape, Placed(sparkle, {30, 6}, 0.7f)), Nothing()});
    }
    // Motorcycle stunt: a wheelie off a ramp.
    {
        Sdf bike = Turned(Motorcycle(), {30, 100}, -24);
        Sdf ramp = Polygon({{2, 122}, {64, 122}, {64, 112}});
        out.push_back({"ModeMotorcycleStunt", Union(Placed(bike, {4, 8}, 0.92f), ramp), Ground(122, 64, 124)});
    }
    // Motorcycle passenger: rider and passenger on one bike.
    {
        Sdf rider = Union(Union(Segment({66, 56}, {76, 34}, 11), Circle({78, 22}, 9)), Segment({76, 40}, {86, 50}, 6));
        Sdf passenger = Union(Union(Segment({46, 56}, {52, 36}, 10), Circle({54, 26}, 8)), Circle({46, 28}, 6));
        out.push_back({"ModeMotorcycleTransport", Union(Motorcycle(), Union(rider, passenger)), Ground(104, 10, 118)});
    }
    // Helicopter race.
    out.push_back({"ModeHelicopter", Placed(Helicopter(), {0, 4}, 1), Nothing()});
    // Cop helicopter: the helicopter's searchlight sweeping the street.
    {
        Sdf heli = Placed(Helicopter(), {14, -8}, 0.78f);
        Sdf beam = Polygon({{50, 78}, {58, 78}, {90, 124}, {8, 124}});
        out.push_back({"ModeCopHelicopter", Union(heli, Star({106, 104}, 16)), beam});
    }
    return out;
}

} // namespace

void PaintModeIcons(const std::map<std::string, Sdf>& icons, SaveFn save) {
    for (const ModeIcon& icon : ModeIcons(icons)) {
        Canvas k(256, 256);
        Sdf solid = Placed(icon.solid, {0, 0}, 2), faint = Placed(icon.faint, {0, 0}, 2);
        k.Fill(Placed(icon.solid, {0, 6}, 2), Flat({0, 0, 0, 0.35f}), 7);
        k.Fill(faint, Flat(White(0.45f)), 1);
        k.Fill(solid, Flat(White()));
        save(k, std::string("Modes/") + icon.name);
    }
}

} // namespace uiart
