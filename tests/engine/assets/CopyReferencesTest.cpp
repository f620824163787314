// Copies of described components point inside their own tree: every reference the description
// visits (single, in lists and arrays, in nested objects and list elements) that pointed inside
// the original points at the copy; references outside it stay.
#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/assets/ObjectTree.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Needs no fields; it exists so that references to a component, not just to an object, have
// something to find.
struct Part : Component {};

// Holds a reference in each form a description can visit, next to two that must survive copying
// unchanged: one that leaves the tree and one the description does not mention.
struct Rig : Component {
    // A plain struct, not a component, so its rider is reached only through the element reader
    // that ReadList passes along.
    struct Seat {
        Ref<Part> rider;
        float offset = 0.0f;
    };
    float gain = 1.0f;
    Ref<GameObject> inside, outside;
    Ref<Part> part;
    std::vector<Ref<GameObject>> objects;
    std::array<Ref<Part>, 2> pair;
    std::vector<Seat> seats;
    struct {
        Ref<GameObject> mount;
    } nested;
    Ref<GameObject> undescribed; // left out of the description
    bool awake = false;
    void Awake() override { awake = true; }
};

// Not registered: the copy constructor's references are all it gets.
struct Unregistered : Component {
    // Without a description nothing visits this reference, so a copy keeps the original's value.
    Ref<GameObject> target;
};

class CopyReferences : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty description still makes the type known, so content can write "Part": {}.
        ComponentTypes::Register<Part>("Part", [](Part&, FieldReader&) {});
        // This one description serves both reading from content and finding the references to
        // redirect after a copy. Fields absent from the content are left as they were, as with
        // "outside", which FromContent sets afterwards.
        ComponentTypes::Register<Rig>("Rig", [](Rig& c, FieldReader& r) {
            r.Read("gain", c.gain);
            r.Read("inside", c.inside);
            r.Read("outside", c.outside);
            r.ReadRef("part", c.part);
            r.Read("objects", c.objects);
            r.ReadRef("pair", c.pair);
            r.ReadList("seats", c.seats, [](FieldReader& s, Rig::Seat& seat) {
                s.ReadRef("rider", seat.rider);
                s.Read("offset", seat.offset);
            });
            r.ReadObject("nested", [&](FieldReader& n) { n.Read("mount", c.nested.mount); });
        });
        // Stands for everything outside the copied tree.
        world = GameObject::Create("World");
    }

    // The rig as content describes it: Rig on the root, parts A and B below it.
    GameObject* FromContent() {
        // Paths start at the object that holds the Rig, and "/" is the root, here the same object.
        // The second seat gives no offset and keeps 0, which matches the value FromCode sets.
        Json tree = Json::parse(R"({
            "name": "Rig",
            "Rig": {"gain": 2.5, "inside": "A", "part": "B", "objects": ["A", "B", "/"], "pair": ["A", "B"],
                    "seats": [{"rider": "A", "offset": 1}, {"rider": "B"}], "nested": {"mount": "B"}},
            "children": [{"name": "A", "Part": {}}, {"name": "B", "Part": {}}]})");
        // The second argument is the name that error messages start with.
        GameObject* root = ObjectTree::Build(tree, "rig.json");
        Rig* rig = root->GetComponent<Rig>();
        // Set by hand, because paths are looked up within the tree being built and could not reach
        // the world object.
        rig->outside = world;
        rig->undescribed = &Child(*root, "A");
        return root;
    }

    // The same rig put together in code.
    GameObject* FromCode() {
        GameObject* root = GameObject::Create("Rig");
        // The parts come before the rig is filled in, since its fields need their addresses.
        Part* a = GameObject::Create("A", &root->transform())->AddComponent<Part>();
        Part* b = GameObject::Create("B", &root->transform())->AddComponent<Part>();
        Rig* rig = root->AddComponent<Rig>();
        rig->gain = 2.5f;
        rig->inside = &a->gameObject();
        rig->outside = world;
        rig->part = b;
        rig->objects = {&a->gameObject(), &b->gameObject(), root};
        rig->pair = {a, b};
        rig->seats = {{a, 1.0f}, {b, 0.0f}};
        rig->nested.mount = &b->gameObject();
        rig->undescribed = &a->gameObject();
        return root;
    }

    // The name must exist below root, because the result of Find is dereferenced without a check.
    static GameObject& Child(GameObject& root, std::string_view name) { return root.transform().Find(name)->gameObject(); }
    static Part* PartOf(GameObject& root, std::string_view name) { return Child(root, name).GetComponent<Part>(); }

    // Every described reference of root's rig points at root's own parts.
    static void ExpectPointsInto(GameObject& root) {
        // Compares addresses with the parts found under this very root. A and B have the same
        // names in each copy, so a reference still pointing into another tree fails here although
        // its name would match.
        Rig& rig = *root.GetComponent<Rig>();
        GameObject& a = Child(root, "A");
        GameObject& b = Child(root, "B");
        EXPECT_EQ(rig.inside.get(), &a);
        EXPECT_EQ(rig.part.get(), PartOf(root, "B"));
        // Comparing whole lists also checks their length and order, and the last entry is the root
        // itself.
        EXPECT_EQ(rig.objects, (std::vector<Ref<GameObject>>{&a, &b, &root}));
        EXPECT_EQ(rig.pair[0].get(), PartOf(root, "A"));
        EXPECT_EQ(rig.pair[1].get(), PartOf(root, "B"));
        // Leaves this function before the indexing below if the list has the wrong length.
        ASSERT_EQ(rig.seats.size(), 2u);
        EXPECT_EQ(rig.seats[0].rider.get(), PartOf(root, "A"));
        EXPECT_EQ(rig.seats[1].rider.get(), PartOf(root, "B"));
        EXPECT_EQ(rig.nested.mount.get(), &b);
    }

    Engine engine;
    GameObject* world = nullptr;
};

TEST_F(CopyReferences, ACopyPointsAtItsOwnPartsAndKeepsWhatLiesOutside) {
    // Both ways of building the rig must copy alike, so that redirecting does not depend on the
    // content an object came from.
    for (bool fromContent : {true, false}) {
        SCOPED_TRACE(fromContent ? "built from content" : "built in code");
        GameObject* original = fromContent ? FromContent() : FromCode();
        ExpectPointsInto(*original);
        GameObject* copy = Instantiate(*original);
        ExpectPointsInto(*copy);
        // The original is checked again after the copy, since redirecting must change the copy's
        // references and not those it was made from.
        ExpectPointsInto(*original);

        Rig& rig = *copy->GetComponent<Rig>();
        EXPECT_TRUE(rig.awake);
        EXPECT_FLOAT_EQ(rig.gain, 2.5f) << "values come from the copy constructor";
        EXPECT_FLOAT_EQ(rig.seats[0].offset, 1.0f);
        EXPECT_EQ(rig.outside.get(), world) << "outside the copied tree";
        EXPECT_EQ(rig.undescribed.get(), &Child(*original, "A")) << "only described references are mapped";

        // Copying a copy shows that references are matched against the tree being copied now, not
        // against the first original. This one also goes below a parent.
        GameObject* copyOfCopy = Instantiate(*copy, &world->transform());
        ExpectPointsInto(*copyOfCopy);
    }
}

TEST_F(CopyReferences, CopyingAPartOfATreeLeavesReferencesToTheRestAlone) {
    GameObject* car = GameObject::Create("Car");
    GameObject* original = FromCode();
    original->transform().SetParent(&car->transform(), false);
    Rig& rig = *original->GetComponent<Rig>();
    // The car is the parent of the copied object. Only the copied root and what lies below it have
    // counterparts, so a reference to an ancestor must stay.
    rig.outside = car;
    GameObject* copy = Instantiate(*original, &car->transform());
    EXPECT_EQ(copy->GetComponent<Rig>()->outside.get(), car);
    ExpectPointsInto(*copy);
}

TEST_F(CopyReferences, UnregisteredTypesKeepTheirCopiedReferences) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", &root->transform());
    // The child lies inside the copied tree, so with a description this reference would have been
    // redirected.
    root->AddComponent<Unregistered>()->target = child;
    GameObject* copy = Instantiate(*root);
    EXPECT_EQ(copy->GetComponent<Unregistered>()->target.get(), child);
}

TEST_F(CopyReferences, ADescriptionThatDemandsContentIsLoggedNotThrownMidCopy) {
    struct Strict : Component {
        Ref<GameObject> target;
        bool awake = false;
        void Awake() override { awake = true; }
    };
    // During a copy the reader reports no "target", although the field itself is set, so the
    // description calls Fail. That has to end in a log line, with the copy still completed.
    ComponentTypes::Register<Strict>("Strict", [](Strict& s, FieldReader& r) {
        if (!r.Has("target")) r.Fail("target", "a target is needed");
        r.Read("target", s.target);
    });
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Strict>()->target = root;
    ScopedLogCapture log;
    // Declared outside the macro, which runs its statement in a block of its own, so that the
    // result can be used afterwards.
    GameObject* copy = nullptr;
    ASSERT_NO_THROW(copy = Instantiate(*root));
    EXPECT_TRUE(log.Contains("a target is needed"));
    EXPECT_TRUE(copy->GetComponent<Strict>()->awake) << "the copy is whole and awake";
}

TEST_F(CopyReferences, ListsOfReferencesAreCheckedWhenRead) {
    struct Case {
        const char* rig;
        const char* expected;
    };
    // An error in one entry adds its index to the path, as in "/Rig/objects/1", while a wrong
    // length or a wrong kind of entry is reported for the list as a whole. In the fourth case "/"
    // does name an object, but the root carries a Rig and no Part.
    const Case cases[] = {
        {R"({"pair": ["A"]})", "rig.json: /Rig/pair: expected a list of 2"},
        {R"({"objects": ["A", 3]})", "rig.json: /Rig/objects: expected a list of paths of object names"},
        {R"({"objects": ["A", "Nowhere"]})", "rig.json: /Rig/objects/1: no object 'Nowhere' in this tree"},
        {R"({"pair": ["A", "/"]})", "rig.json: /Rig/pair/1: the object 'Rig' has no component of the wanted kind"},
        {R"({"seats": {"rider": "A"}})", "rig.json: /Rig/seats: expected a list"},
        {R"({"seats": [{"rider": "A", "offset": "far"}]})", "rig.json: /Rig/seats/0/offset: expected a number"},
        {R"({"seats": [{"rider": "A", "ofset": 1}]})", "rig.json: /Rig/seats/0: unknown field 'ofset'"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, because the next line adds the case's Rig to it. Child A with
        // its Part is there so that "A" resolves and only the intended mistake is left.
        Json tree = Json::parse(R"({"name": "Rig", "children": [{"name": "A", "Part": {}}]})");
        tree["Rig"] = Json::parse(c.rig);
        try {
            ObjectTree::Build(tree, "rig.json");
            ADD_FAILURE() << c.rig << " was read without an error";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

} // namespace
