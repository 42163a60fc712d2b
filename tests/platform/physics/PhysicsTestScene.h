/*
 * Gives physics tests a ready scene and a way to see contacts. PhysicsScene owns the engine,
 * creates objects with colliders and bodies in its world, and advances them frame by frame; tests
 * then read transforms, query results or the log. A ContactRecorder added to an object stores the
 * contact hooks that the engine calls on it during those frames.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/world/GameObject.h"
#include "support/TestEngine.h"

namespace fl::test {

// Writes down every contact call its object receives.
class ContactRecorder : public Component {
  public:
    static constexpr const char* kTypeName = "ContactRecorder";

    struct Call {
        // Names and tags are kept as strings, so a record stays readable after the other object is
        // gone.
        std::string hook;
        std::string other;  // the other object's name
        std::string tag;    // and its tag
    };

    void onTriggerEnter(Collider& c) override { note("triggerEnter", c); }
    void onTriggerStay(Collider& c) override { note("triggerStay", c); }
    void onTriggerExit(Collider& c) override { note("triggerExit", c); }
    void onCollisionEnter(const Collision& c) override {
        note("collisionEnter", *c.collider);
        lastCollision = c;
    }
    void onCollisionStay(const Collision& c) override { note("collisionStay", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("collisionExit", *c.collider); }

    // Also writes "object:hook:other" to a journal that outlives the object.
    std::vector<std::string>* journal = nullptr;
    // Destroys its own object on the first enter call of either kind.
    bool destroyOnEnter = false;

    // Matches the whole label passed to note, such as "triggerEnter"; "Enter" alone counts
    // nothing.
    int count(const std::string& hook) const {
        int n = 0;
        for (const Call& call : calls) {
            n += call.hook == hook ? 1 : 0;
        }
        return n;
    }

    std::vector<Call> calls;
    Collision lastCollision;

  private:
    // The call and the journal line are written before destroy is requested, so the enter that
    // ends the object is still on record. A journal line looks like "Ball:triggerEnter:Zone".
    void note(const char* hook, const Collider& other) {
        calls.push_back({hook, other.gameObject().name(), other.gameObject().tag()});
        if (journal != nullptr) {
            journal->push_back(gameObject().name() + ":" + hook + ":" + other.gameObject().name());
        }
        if (destroyOnEnter && std::string_view(hook).ends_with("Enter")) {
            world().destroy(gameObject());
        }
    }
};

// A scene built in code on a headless engine with one physics step per frame.
class PhysicsScene {
  public:
    // Seconds per frame. Setting the physics step to 0.005 makes one such frame run four steps.
    static constexpr float kStep = 0.02f;

    explicit PhysicsScene(std::map<int, std::string> scenes = {})
        : engine_(std::move(scenes), [](ComponentRegistry& r) { r.add<ContactRecorder>(); }) {}

    Engine& engine() { return *engine_; }
    World& world() { return engine_->world(); }
    PhysicsSystem& physics() { return engine_->physics(); }

    // Counts engine frames, which equal physics steps just while the fixed step matches kStep.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->frame(kStep);
        }
    }

    GameObject& object(const std::string& name, const Vector3& position, int layer = 0) {
        GameObject& o = world().createObject(name);
        o.transform().setPosition(position);
        o.setLayer(layer);
        return o;
    }

    BoxCollider& box(const std::string& name, const Vector3& position, const Vector3& size = Vector3::one(),
                     bool trigger = false, int layer = 0) {
        // The object has its position and layer before the collider is added; size and trigger
        // flag are changed on the attached collider.
        GameObject& o = object(name, position, layer);
        auto* c = o.addComponent<BoxCollider>();
        c->setSize(size);
        c->setTrigger(trigger);
        return *c;
    }

    Rigidbody& body(GameObject& o, float mass = 1.0f, bool kinematic = false) {
        auto* b = o.addComponent<Rigidbody>();
        b->setMass(mass);
        b->setKinematic(kinematic);
        return *b;
    }

    ContactRecorder& recorder(GameObject& o) { return *o.addComponent<ContactRecorder>(); }

    // A template, as a scene file's would be: built without any hook, never active itself.
    GameObject& dormantTemplate(const std::string& name) {
        GameObject& t = world().createDormant(name, nullptr);
        world().makeTemplate(t);
        return t;
    }
    template <class T>
    T& attach(GameObject& dormant) {
        // The registry entry for T creates the component, which is what makes the cast down to T
        // valid.
        return static_cast<T&>(
            world().attachDormant(dormant, engine_->registry().ensure<T>().create(), true));
    }

    std::size_t warnings(const std::string& fragment) const {
        std::size_t n = 0;
        for (const LogLine& line : engine_.engine().log().lines()) {
            // A line counts once however often it holds the fragment, and the match is
            // case-sensitive.
            n += line.level == LogLevel::Warning && line.text.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

  private:
    // Mutable so that the const warnings() can go through it to the log.
    mutable TestEngine engine_;
};

}  // namespace fl::test
