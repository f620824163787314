// Trigger and contact events: pairs found during a step's sub-steps, compared with the last
// step's, delivered after the step.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

namespace {

// A collider without a body is static and counts as not dynamic, the same as one on a kinematic
// body.
bool IsDynamic(const Collider* c) { return c->AttachedRigidbody() && !c->AttachedRigidbody()->IsKinematic(); }

} // namespace

// The recorded id must still match as well as the pointer, so a live collider whose id has changed
// since the pair was stored no longer counts as the same one. Null fails too, which lets callers
// pass Ref::get() directly.
bool PhysicsWorld::Valid(const Collider* c, std::uint32_t id) const {
    return c && c->world_ == this && c->id_ == id && !c->IsDestroyed() && !c->gameObject().IsDestroyed();
}

// Appends what one sub-step found to touching_ and never clears it. The same pair can therefore
// stand there several times, once per sub-step and once per manifold, until DeliverEvents merges
// the entries by key.
void PhysicsWorld::CollectPairs(int subStep) {
    btDispatcher& dispatcher = bt_->dispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // The search for an existing entry starts here, so it covers only this manifold's pairs
        // and stays short. Repeats from other manifolds are left to the merge.
        const size_t firstOfManifold = touching_.size();
        for (int j = 0, points = m->getNumContacts(); j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // The point's index goes along with the object because one manifold between compound
            // shapes can hold points of several collider pairs.
            Collider* c0 = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* c1 = ColliderOf(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // The null test matters: two static colliders both have a null body_ and would
            // otherwise look like parts of one body.
            if (c0->body_ && c0->body_ == c1->body_) continue;
            bool trigger = c0->isTrigger_ || c1->isTrigger_;
            // Solids touch as soon as Bullet keeps a contact point (within its 2 cm breaking
            // distance): from then on the solver acts on them. Triggers need a true overlap.
            if (trigger && pt.getDistance() > 0.0f) continue;
            if (trigger ? !(c0->body_ || c1->body_) : !(IsDynamic(c0) || IsDynamic(c1))) continue;
            if (!Valid(c0, c0->id_) || !Valid(c1, c1->id_)) continue;
            bool firstIsA = c0->id_ < c1->id_;
            Collider* a = firstIsA ? c0 : c1;
            Collider* b = firstIsA ? c1 : c0;
            // The key is the same whichever way round Bullet lists the two objects. Ids 7 and 3
            // give a = 3, b = 7 and key 3 * 2^32 + 7 = 12884901895, so sorting by key orders by
            // a's id, then by b's.
            std::uint64_t key = (std::uint64_t(a->id_) << 32) | b->id_;
            auto it = std::find_if(touching_.begin() + static_cast<long>(firstOfManifold), touching_.end(),
                                   [key](const Pair& p) { return p.key == key; });
            if (it == touching_.end()) {
                Pair p;
                p.key = key;
                p.a = a;
                p.b = b;
                p.idA = a->id_;
                p.idB = b->id_;
                p.trigger = trigger;
                p.subStep = subStep;
                // The stored preStepVelocity_ is read instead of the body's present velocity,
                // which the solver may already have changed in answering the contact. A static
                // side counts as standing still.
                Vec3 va = a->body_ ? a->body_->preStepVelocity_ : Vec3(0.0f);
                Vec3 vb = b->body_ ? b->body_->preStepVelocity_ : Vec3(0.0f);
                p.relativeVelocity = va - vb;
                touching_.push_back(std::move(p));
                it = touching_.end() - 1;
            }
            if (!trigger) {
                // The manifold's normal lies on its second object and points toward the first.
                Vec3 normal = ToGlm(pt.m_normalWorldOnB);
                // The position is midway between the two surface points, and the distance is
                // negative when the shapes overlap. The normal is flipped when the first object is
                // b, which keeps it pointing toward a.
                it->contacts.push_back({(ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f,
                                        firstIsA ? normal : -normal, pt.getDistance()});
            }
        }
    }
}

// Turns touching_ into events in three stages: merge repeats into current, compare current with
// previous_, then call the handlers. No handler runs before the event list is complete, and each
// event holds its own copy of the pair.
void PhysicsWorld::DeliverEvents() {
    // This step's pairs, once each: contact points from the last sub-step that saw them, the
    // relative velocity from the first.
    std::stable_sort(touching_.begin(), touching_.end(),
                     [](const Pair& x, const Pair& y) { return x.key < y.key; });
    std::vector<Pair> current;
    current.reserve(touching_.size());
    for (Pair& p : touching_) {
        if (!Valid(p.a.get(), p.idA) || !Valid(p.b.get(), p.idB)) continue;
        if (!current.empty() && current.back().key == p.key) {
            Pair& kept = current.back();
            // If sub-steps 0 and 2 both saw a pair, the contacts of 2 replace those of 0 while the
            // velocity of 0 is kept. Entries from the same sub-step come from different manifolds,
            // so their contacts are joined.
            if (p.subStep > kept.subStep) {
                Vec3 first = kept.relativeVelocity; // the velocity they met with
                kept = std::move(p);
                kept.relativeVelocity = first;
            } else if (p.subStep == kept.subStep) {
                kept.contacts.insert(kept.contacts.end(), p.contacts.begin(), p.contacts.end());
            }
            continue;
        }
        current.push_back(std::move(p));
    }
    touching_.clear();

    events_.clear();
    // Walks two lists sorted by key with no repeats. A key only in previous_ is an exit, one only
    // in current an enter, one in both a stay: previous {3, 7} against current {7, 9} gives exit
    // 3, stay 7, enter 9.
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current.size()) {
        if (j == current.size() || (i < previous_.size() && previous_[i].key < current[j].key)) {
            const Pair& gone = previous_[i++];
            // A pair that ended because a collider was destroyed or left the world gets no exit
            // event.
            if (Valid(gone.a.get(), gone.idA) && Valid(gone.b.get(), gone.idB)) events_.push_back({Phase::Exit, gone});
        } else if (i == previous_.size() || current[j].key < previous_[i].key) {
            events_.push_back({Phase::Enter, current[j++]});
        } else {
            // Skipping the stay event saves copying the pair and its contacts. The pair itself
            // remains in current, so its exit is still noticed later.
            if (TakesStay(current[j])) events_.push_back({Phase::Stay, current[j]});
            ++j;
            ++i;
        }
    }
    previous_ = std::move(current);

    // All enters go out before any stay, and all stays before any exit. An object that passes from
    // one trigger into another within a step hears of the new one first.
    for (Phase phase : {Phase::Enter, Phase::Stay, Phase::Exit})
        for (const Event& e : events_)
            if (e.phase == phase) Deliver(e);
    events_.clear();
}

// Dereferences both colliders without a check, so it may only be given a pair that has just passed
// Valid, as those in current have.
bool PhysicsWorld::TakesStay(const Pair& p) const {
    auto any = [&](const GameObject& o) {
        for (const auto& c : o.Components())
            if (!c->IsDestroyed() && !c->IgnoresStay(p.trigger)) return true;
        return false;
    };
    auto side = [&](const Collider& c) {
        return any(c.gameObject()) || (c.body_ && &c.body_->gameObject() != &c.gameObject() && any(c.body_->gameObject()));
    };
    return side(*p.a) || side(*p.b);
}

// Each side takes a turn as self, a first. Validity is tested again before every receiver, because
// an earlier handler may have destroyed either collider; that ends the event for both sides.
void PhysicsWorld::Deliver(const Event& e) {
    const Pair& p = e.pair;
    auto valid = [&] { return Valid(p.a.get(), p.idA) && Valid(p.b.get(), p.idB); };
    for (int side = 0; side < 2; ++side) {
        if (!valid()) return;
        Collider& self = side == 0 ? *p.a : *p.b;
        Collider& other = side == 0 ? *p.b : *p.a;
        // The receivers are copied first, since a handler may add or remove components while the
        // list is walked. One added meanwhile misses this event, and one destroyed meanwhile is
        // skipped below.
        std::vector<Ref<Component>> receivers;
        auto add = [&](const GameObject& o) {
            for (const auto& c : o.Components()) receivers.emplace_back(c.get());
        };
        add(self.gameObject());
        // Without the comparison, a collider on the body's own object would have its components
        // called twice.
        if (self.body_ && &self.body_->gameObject() != &self.gameObject()) add(self.body_->gameObject());

        Collision collision;
        if (!p.trigger) {
            collision.collider = &other;
            collision.rigidbody = other.body_;
            collision.gameObject = other.body_ ? &other.body_->gameObject() : &other.gameObject();
            // Velocity and normals are stored from a's point of view, so both are negated when b
            // is the receiver.
            collision.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
            collision.contacts = p.contacts;
            if (side == 1)
                for (ContactPoint& c : collision.contacts) c.normal = -c.normal;
        }
        for (const Ref<Component>& r : receivers) {
            if (!valid()) return;
            Component* c = r.get();
            if (!c || c->IsDestroyed()) continue;
            switch (e.phase) {
            case Phase::Enter: p.trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(collision); break;
            case Phase::Stay: p.trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(collision); break;
            case Phase::Exit: p.trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(collision); break;
            }
        }
    }
}

} // namespace engine
