// Physics cost of a level-sized scene: the engine's physics step (transform sync, Box2D
// step, pose write-back, contact call-backs) against bare Box2D stepping the same bodies,
// and the cost of rebuilding a drawn line's polygon collider.
//
// The scene: 20 bees (circles on target joints whose targets circle the dogs), 2 dogs,
// 10 static blocks, 3 triggers, 4 falling boxes and one 300-point drawn line as a dynamic
// polygon body, all above a ground.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/PolygonDecomposer.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TargetJoint2D.h"

namespace {

using qb::Vec2;
constexpr float kDt = 0.02f;

struct BoxSpec {
    Vec2 pos, size;
};

// The outline of a stroke along a wavy centre line, tapering from one width to another.
std::vector<Vec2> StrokeRing(int points, Vec2 start, float length, float w0, float w1,
                             float phase = 0.0f) {
    std::vector<Vec2> centre;
    for (int i = 0; i < points; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(points - 1);
        centre.push_back(start + Vec2{length * t, 0.4f * std::sin(9.0f * t + phase)});
    }
    std::vector<Vec2> left, right;
    for (int i = 0; i < points; ++i) {
        const Vec2 a = centre[static_cast<size_t>(std::max(0, i - 1))];
        const Vec2 b = centre[static_cast<size_t>(std::min(points - 1, i + 1))];
        const Vec2 d = (b - a).Normalized();
        const Vec2 n{-d.y, d.x};
        const float w = w0 + (w1 - w0) * static_cast<float>(i) / static_cast<float>(points - 1);
        left.push_back(centre[static_cast<size_t>(i)] + n * (0.5f * w));
        right.push_back(centre[static_cast<size_t>(i)] - n * (0.5f * w));
    }
    std::vector<Vec2> ring = left;
    ring.insert(ring.end(), right.rbegin(), right.rend());
    return ring;
}

struct SceneSpec {
    BoxSpec ground{{0, -8}, {12, 1}};
    std::vector<BoxSpec> walls;  // keep everything inside the level
    std::vector<BoxSpec> blocks;
    std::vector<BoxSpec> triggers;
    std::vector<Vec2> dogs{{-2.5f, -7.2f}, {2.5f, -7.2f}};
    Vec2 dogSize{0.8f, 0.6f};
    std::vector<Vec2> boxes{{-3, 3}, {-1, 4}, {1, 3.5f}, {3, 4.5f}};
    Vec2 hive{0, 6};
    int bees = 20;
    std::vector<Vec2> line = StrokeRing(150, {-4, -2}, 8, 0.2f, 0.4f);  // 300 outline points
    bool bulletDogs;

    explicit SceneSpec(bool bullets) : bulletDogs(bullets) {
        for (int i = 0; i < 10; ++i) {
            blocks.push_back(
                {{-4.5f + static_cast<float>(i), -4.0f - 0.3f * static_cast<float>(i % 3)},
                 {0.6f, 0.6f}});
        }
        triggers = {{{0, -7.3f}, {3, 0.5f}}, {{-5, -6}, {1, 3}}, {{5, -6}, {1, 3}}};
        walls = {{{-6.5f, 0}, {1, 17}}, {{6.5f, 0}, {1, 17}}};
    }
    Vec2 BeeStart(int i) const {
        return hive +
               Vec2{0.3f * static_cast<float>(i % 5) - 0.6f, 0.3f * static_cast<float>(i / 5)};
    }
    // Circling above the dog's side of the level, over the line, so that the swarms keep
    // bumping into each other but do not bulldoze the scene.
    static Vec2 BeeTarget(int i, Vec2 dog, float t) {
        const float a = 3.0f * t + static_cast<float>(i);
        return Vec2{dog.x, 0.5f} + Vec2{std::cos(a), std::sin(a)} * 1.5f;
    }
};

// ----------------------------------------------------------------------------------------
// The scene through the runtime

// Moves its bee's target every physics step, as the bees' steering does every frame.
class BeeMover : public qb::Component {
  public:
    int index = 0;
    qb::Ref<qb::GameObject> dog;
    qb::TargetJoint2D* joint = nullptr;
    float time = 0.0f;
    void FixedUpdate() override {
        time += kDt;
        joint->SetTarget(SceneSpec::BeeTarget(index, dog->transform().position().xy(), time));
    }
    // Handlers like the game's, so that the call-back delivery is part of the cost.
    int contacts = 0;
    void OnCollisionEnter2D(const qb::Collision2D& c) override { contacts += c.contactCount; }
    void OnCollisionStay2D(const qb::Collision2D& c) override { contacts += c.contactCount; }
};

class TriggerCounter : public qb::Component {
  public:
    int count = 0;
    void OnTriggerEnter2D(qb::Collider2D&) override { ++count; }
    void OnTriggerStay2D(qb::Collider2D&) override { ++count; }
};

class RuntimeScene {
  public:
    explicit RuntimeScene(const SceneSpec& spec) {
        using namespace qb;
        StaticBox("Ground", spec.ground, false);
        for (const auto& b : spec.walls)
            StaticBox("Wall", b, false);
        for (const auto& b : spec.blocks)
            StaticBox("Block", b, false);
        for (const auto& b : spec.triggers)
            StaticBox("Trigger", b, true);
        std::vector<GameObject*> dogs;
        for (Vec2 d : spec.dogs) {
            GameObject* dog = DynamicBox("Dog", {d, spec.dogSize});
            dog->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(
                spec.bulletDogs ? CollisionDetectionMode2D::Continuous
                                : CollisionDetectionMode2D::Discrete);
            dog->AddComponent<TriggerCounter>();
            dogs.push_back(dog);
            dogs_.push_back(dog);
        }
        for (Vec2 p : spec.boxes)
            DynamicBox("Box", {p, {0.7f, 0.7f}});
        GameObject* hive = rt_.CreateObject("Hive");
        for (int i = 0; i < spec.bees; ++i) {
            GameObject* bee = rt_.CreateObject("Bee", &hive->transform());
            bee->transform().SetPosition(spec.BeeStart(i));
            auto* rb = bee->AddComponent<Rigidbody2D>();
            rb->SetGravityScale(0);
            rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
            rb->SetMass(5);
            bee->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
            auto* joint = bee->AddComponent<TargetJoint2D>();
            joint->SetMaxForce(150);
            auto* mover = bee->AddComponent<BeeMover>();
            mover->index = i;
            mover->dog = dogs[static_cast<size_t>(i % 2)];
            mover->joint = joint;
            movers_.push_back(mover);
        }
        GameObject* line = rt_.CreateObject("Drawing0");
        line->AddComponent<Rigidbody2D>();
        line->AddComponent<PolygonCollider2D>()->SetPoints(spec.line);
        rt_.Frame(0.0f);  // first-frame hooks
    }

    void Frame() { rt_.Frame(kDt); }
    // A whole frame, or the physics step alone.
    void Step(bool frame) {
        if (frame) {
            Frame();
        } else {
            DirectStep();
        }
    }
    void DirectStep() {
        // What Frame does for one physics step, minus the frame's own hooks.
        for (auto* c : movers_)
            c->FixedUpdate();
        world().PhysicsStep(kDt);
    }
    qb::PhysicsWorld& world() { return qb::PhysicsWorld::Get(rt_); }
    qb::Runtime& runtime() { return rt_; }
    float Time() const { return movers_.front()->time; }
    // Box2D bodies carry the packed handle of their Rigidbody2D.
    std::vector<uint64_t> DogBodies() const {
        std::vector<uint64_t> out;
        for (const auto& dog : dogs_)
            out.push_back(dog->GetComponent<qb::Rigidbody2D>()->handle().Pack());
        return out;
    }
    std::vector<uint64_t> BeeBodies() const {
        std::vector<uint64_t> out;
        for (const BeeMover* m : movers_)
            out.push_back(m->gameObject().GetComponent<qb::Rigidbody2D>()->handle().Pack());
        return out;
    }

  private:
    qb::GameObject* StaticBox(const char* name, const BoxSpec& b, bool trigger) {
        qb::GameObject* go = rt_.CreateObject(name);
        go->transform().SetPosition(b.pos);
        auto* box = go->AddComponent<qb::BoxCollider2D>();
        box->SetSize(b.size);
        box->SetIsTrigger(trigger);
        return go;
    }
    qb::GameObject* DynamicBox(const char* name, const BoxSpec& b) {
        qb::GameObject* go = rt_.CreateObject(name);
        go->transform().SetPosition(b.pos);
        go->AddComponent<qb::Rigidbody2D>();
        go->AddComponent<qb::BoxCollider2D>()->SetSize(b.size);
        return go;
    }
    qb::Runtime rt_;
    std::vector<BeeMover*> movers_;
    std::vector<qb::Ref<qb::GameObject>> dogs_;
};

constexpr int kWarmUpSteps = 150;  // the line lands and the bees reach the dogs

// Box2D times its own step (b2Profile::step, in ms; the runtime lets it for this
// measurement): what the runtime adds around it, in the same world with the very same
// bodies, is the overhead.
void ReportInsideStep(benchmark::State& state, double box2dMs, double totalSeconds) {
    const double n = static_cast<double>(state.iterations());
    state.counters["box2d_us"] = 1e3 * box2dMs / n;
    state.counters["total_us"] = 1e6 * totalSeconds / n;
    state.counters["overhead_%"] = 100.0 * (1e3 * totalSeconds / box2dMs - 1.0);
}

void BM_StepRuntime(benchmark::State& state) {
    SceneSpec spec(state.range(0) != 0);
    const bool frames = state.range(1) != 0;
    RuntimeScene scene(spec);
    for (int i = 0; i < kWarmUpSteps; ++i)
        scene.Frame();
    scene.world().impl().timeBox2dSteps = true;
    const b2World& world = scene.world().impl().world;
    double box2dMs = 0.0, total = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        scene.Step(frames);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        box2dMs += world.GetProfile().step;
    }
    ReportInsideStep(state, box2dMs, total);

    state.counters["pairs"] = scene.world().contactPairCount();
}
BENCHMARK(BM_StepRuntime)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"bulletDogs", "frames"});

// A bare copy of a Box2D world: same bodies, shapes, masses, velocities and mouse joints,
// no listeners. Stepping it is what Box2D alone costs for the runtime's current state.
class ClonedWorld {
  public:
    ClonedWorld(b2World& src, const std::vector<uint64_t>& dogBodies,
                const std::vector<uint64_t>& beeBodies, float time)
        : world_(src.GetGravity()), time_(time) {
        std::unordered_map<b2Body*, b2Body*> map;
        for (b2Body* b = src.GetBodyList(); b; b = b->GetNext())
            map[b] = CloneBody(*b);
        for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
            if (j->GetType() != e_mouseJoint) continue;
            auto* mj = static_cast<b2MouseJoint*>(j);
            b2MouseJointDef def;
            def.bodyA = map[mj->GetBodyA()];
            def.bodyB = map[mj->GetBodyB()];
            def.target = mj->GetAnchorB();  // Box2D sets the pull point from the target
            def.maxForce = mj->GetMaxForce();
            def.stiffness = mj->GetStiffness();
            def.damping = mj->GetDamping();
            auto* joint = static_cast<b2MouseJoint*>(world_.CreateJoint(&def));
            joint->SetTarget(mj->GetTarget());
            const uint64_t bee = mj->GetBodyB()->GetUserData().pointer;
            for (size_t i = 0; i < beeBodies.size(); ++i) {
                if (beeBodies[i] == bee) joints_.emplace_back(static_cast<int>(i), joint);
            }
        }
        for (uint64_t dog : dogBodies) {
            for (const auto& [from, to] : map) {
                if (from->GetUserData().pointer == dog) dogs_.push_back(to);
            }
        }
    }
    void Step() {
        time_ += kDt;
        for (auto& [i, joint] : joints_) {
            const Vec2 dog = qb::FromB2(dogs_[static_cast<size_t>(i % 2)]->GetPosition());
            joint->SetTarget(qb::ToB2(SceneSpec::BeeTarget(i, dog, time_)));
        }
        world_.Step(kDt, 8, 3);
    }

  private:
    b2Body* CloneBody(b2Body& b) {
        b2BodyDef def;
        def.type = b.GetType();
        def.position = b.GetPosition();
        def.angle = b.GetAngle();
        def.linearVelocity = b.GetLinearVelocity();
        def.angularVelocity = b.GetAngularVelocity();
        def.linearDamping = b.GetLinearDamping();
        def.angularDamping = b.GetAngularDamping();
        def.allowSleep = b.IsSleepingAllowed();
        def.awake = b.IsAwake();
        def.fixedRotation = b.IsFixedRotation();
        def.bullet = b.IsBullet();
        def.enabled = b.IsEnabled();
        def.gravityScale = b.GetGravityScale();
        def.userData.pointer = b.GetUserData().pointer;
        b2Body* out = world_.CreateBody(&def);
        for (b2Fixture* f = b.GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();  // CreateFixture copies it
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            // Default filter: the runtime's filter data holds layer numbers for its own
            // contact filter, and every layer collides in this scene.
            out->CreateFixture(&fd)->SetDensity(f->GetDensity());
        }
        if (def.type == b2_dynamicBody) {
            b2MassData md;
            b.GetMassData(&md);
            out->SetMassData(&md);
        }
        return out;
    }

    b2World world_;
    std::vector<std::pair<int, b2MouseJoint*>> joints_;
    std::vector<b2Body*> dogs_;
    float time_;
};

// The runtime and a bare copy of its Box2D world step alternately from the same state
// (the copy is renewed every 50 steps, before the two drift apart); the counters give the
// runtime's overhead over bare Box2D. frames:1 runs whole runtime frames.
void BM_RuntimeVsBareBox2D(benchmark::State& state) {
    SceneSpec spec(state.range(0) != 0);
    const bool frames = state.range(1) != 0;
    RuntimeScene rts(spec);
    for (int i = 0; i < kWarmUpSteps; ++i)
        rts.Frame();
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, runtimeSeconds = 0;
    std::unique_ptr<ClonedWorld> bare;
    const int kRound = static_cast<int>(state.range(2));
    int round = 0;
    for (auto _ : state) {
        if (round++ % kRound == 0) {
            // Untimed: copy, then one step of each so that both have their contacts.
            bare = std::make_unique<ClonedWorld>(rts.world().impl().world, rts.DogBodies(),
                                                 rts.BeeBodies(), rts.Time());
            bare->Step();
            rts.DirectStep();
        }
        const auto t0 = Clock::now();
        bare->Step();
        const auto t1 = Clock::now();
        rts.Step(frames);
        const auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        runtimeSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_us"] = 1e6 * bareSeconds / n;
    state.counters["runtime_us"] = 1e6 * runtimeSeconds / n;
    state.counters["overhead_%"] = 100.0 * (runtimeSeconds / bareSeconds - 1.0);
}
BENCHMARK(BM_RuntimeVsBareBox2D)
    ->ArgsProduct({{0, 1}, {0, 1}, {50}})
    ->ArgNames({"bulletDogs", "frames", "round"})
    ->UseManualTime();

// ----------------------------------------------------------------------------------------
// Rebuilding the drawn line's collider

// A wavy centre line of n points, 8 m long.
std::vector<Vec2> CentreLine(int n, float phase = 0.0f, float dy = 0.0f) {
    std::vector<Vec2> c;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        c.push_back({-4.0f + 8.0f * t, dy + 0.4f * std::sin(9.0f * t + phase)});
    }
    return c;
}

// The outline the drawing code builds on every accepted point: width interpolated over the
// whole centre line, the newest point with an upward normal, one ring of 2n points.
std::vector<Vec2> DrawingOutline(const std::vector<Vec2>& p, float w0, float w1) {
    std::vector<Vec2> front, back;
    const size_t n = p.size() + 1;  // with the repeated newest point
    for (size_t i = 0; i + 2 <= n; ++i) {
        const Vec2 a = p[i], b = i + 1 < p.size() ? p[i + 1] : p[i];
        const float angle = std::atan2(a.y - b.y, a.x - b.x) + 1.5707964f;
        const float t = std::clamp(static_cast<float>(i) / static_cast<float>(n - 2), 0.0f, 1.0f);
        const float h = (w0 + (w1 - w0) * t) * 0.5f;
        const Vec2 off{std::cos(angle) * h, std::sin(angle) * h};
        back.push_back(a + off);
        front.push_back(a - off);
    }
    std::vector<Vec2> ring(front.rbegin(), front.rend());
    ring.insert(ring.end(), back.begin(), back.end());
    return ring;
}

struct LineBody {
    qb::Runtime rt;
    qb::PolygonCollider2D* poly = nullptr;
    explicit LineBody(bool dynamic = false) {
        qb::GameObject* go = rt.CreateObject("Drawing0");
        go->AddComponent<qb::Rigidbody2D>()->SetBodyType(dynamic ? qb::RigidbodyType2D::Dynamic
                                                                 : qb::RigidbodyType2D::Kinematic);
        go->GetComponent<qb::Rigidbody2D>()->SetGravityScale(0);
        poly = go->AddComponent<qb::PolygonCollider2D>();
    }
    qb::PhysicsWorldImpl& impl() { return qb::PhysicsWorld::Get(rt).impl(); }
    // Times the collider taking the two outlines in turn; a physics step follows each
    // (untimed), as frames have.
    void TimeRebuilds(benchmark::State& state, const std::vector<Vec2>& a,
                      const std::vector<Vec2>& b) {
        bool flip = false;
        for (auto _ : state) {
            poly->SetPoints(flip ? a : b);
            flip = !flip;
            impl().Flush();
            state.PauseTiming();
            impl().Step(kDt);
            state.ResumeTiming();
        }
    }
};

// One accepted point of a stroke whose outline has the given number of points: the
// collider takes the new outline and is rebuilt; a physics step follows (untimed), as
// frames have. Tapered (0.2 to 0.4 m): every outline point moves, so every piece is new.
// Uniform width (arg 0): only the pieces at the stroke's end change.
void BM_LineAcceptPoint(benchmark::State& state) {
    const int ringPoints = static_cast<int>(state.range(0));
    const bool tapered = state.range(1) != 0;
    LineBody line;
    const std::vector<Vec2> centre = CentreLine(ringPoints / 2 + 1);
    const std::vector<Vec2> shorter(centre.begin(), centre.end() - 1);
    const float w1 = tapered ? 0.4f : 0.2f;
    const std::vector<Vec2> a = DrawingOutline(shorter, 0.2f, w1),
                            b = DrawingOutline(centre, 0.2f, w1);
    line.poly->SetPoints(a);
    line.impl().Step(kDt);
    const uint64_t created0 = line.impl().fixturesCreated;
    line.TimeRebuilds(state, a, b);
    state.counters["pieces"] = line.poly->shapeCount();
    state.counters["new_pieces"] = static_cast<double>(line.impl().fixturesCreated - created0) /
                                   static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineAcceptPoint)
    ->ArgsProduct({{300, 1000, 2000}, {1, 0}})
    ->ArgNames({"points", "tapered"})
    ->Unit(benchmark::kMicrosecond);

// A different stroke each time on a dynamic body: nothing can be kept and the mass is
// recomputed once per rebuild.
void BM_LineRebuildDynamic(benchmark::State& state) {
    const int ringPoints = static_cast<int>(state.range(0));
    LineBody line(true);
    const std::vector<Vec2> a = DrawingOutline(CentreLine(ringPoints / 2), 0.2f, 0.4f);
    const std::vector<Vec2> b =
        DrawingOutline(CentreLine(ringPoints / 2, 0.3f, 0.013f), 0.2f, 0.4f);
    line.TimeRebuilds(state, a, b);
    state.counters["pieces"] = line.poly->shapeCount();
}
BENCHMARK(BM_LineRebuildDynamic)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The decomposition alone, for reference.
void BM_DecomposeOutline(benchmark::State& state) {
    const std::vector<Vec2> ring =
        DrawingOutline(CentreLine(static_cast<int>(state.range(0)) / 2), 0.2f, 0.4f);
    for (auto _ : state)
        benchmark::DoNotOptimize(qb::PolygonDecomposer::Decompose(ring));
}
BENCHMARK(BM_DecomposeOutline)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
