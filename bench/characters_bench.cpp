// The characters at the scale of the game's heaviest map-1 level (level 10: three hives,
// sixteen bees, lava), played headless the way the level checker plays it.
//  - WholeAttempt: from the first frame to the result with the level's reference solution
//    (or, without one, a small dome over the dog); the counter sim_s_per_wall_s is the
//    simulated seconds per wall-clock second.
//  - EnginePhysicsStep against BareBox2dStep: the engine's physics step (transform sync,
//    Box2D step, pose write-back, contact call-backs into the bees and dogs) in the middle of
//    the attack, against a bare Box2D world holding a copy of the same bodies, shapes and
//    joints, stepped in the same run from the same state.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/GameSetup.h"
#include "level/GameController.h"
#include "level/LevelRunRecord.h"
#include "platform/app/AppHooks.h"
#include "platform/app/InputScript.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/Report.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {

constexpr int kLevel = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 20;

const std::filesystem::path kSolution = std::filesystem::path(QB_SOURCE_DIR) / "assets" / "levels" /
                                        "solutions" / ("level" + std::to_string(kLevel) + ".json");

qb::InputScript LoadScript() {
    std::string error;
    if (std::filesystem::exists(kSolution)) {
        if (auto script = qb::InputScript::Load(kSolution.string(), error)) return *script;
    }
    auto script = qb::InputScript::Parse(
        R"({"events": [{"frame": 10, "stroke": [[-3.0, -5.0], [-3.0, -3.2], [-0.6, -3.2],
             [-0.6, -5.0]], "step": 6}]})",
        "fallback", error);
    return *script;
}

// One headless game on the level, as the program sets it up.
class Game {
  public:
    Game() : rt_(1) {
        rt_.headless = true;
        qb::Screen::SetSize(1080, 1920);
        hooks_.screenSize = [] { return qb::Vec2{1080, 1920}; };
        hooks_.worldToScreen = [](qb::Vec2 world) {
            qb::Camera* cam = qb::Camera::main();
            return cam ? cam->WorldToScreenPoint(qb::Vec3(world)).xy() : world;
        };
        qb::LaunchOptions options;
        options.headless = true;
        options.level = kLevel;
        std::string error;
        ok_ = content::InstallGame(rt_, options, report_, hooks_, error);
        if (!ok_) return;
        rt_.scenes().LoadScene(rt_, content::LaunchScene(options));
    }
    bool ok() const { return ok_; }
    qb::Runtime& rt() { return rt_; }

    void Frame(const qb::InputScript& script) {
        ++frame_;
        rt_.input().BeginFrame();
        if (frame_ == 1) script.Apply(0, rt_.input(), {1080, 1920}, hooks_.worldToScreen, {});
        script.Apply(frame_, rt_.input(), {1080, 1920}, hooks_.worldToScreen, {});
        rt_.Frame(kFrame);
    }
    bool Decided() {
        const LevelRunRecord* record = rt_.GetSystem<LevelRunRecord>();
        return record && record->outcome != "none";
    }
    int frame() const { return frame_; }

  private:
    qb::Runtime rt_;
    qb::Report report_;
    qb::AppHooks hooks_;
    bool ok_ = false;
    int frame_ = 0;
};

void WholeAttempt(benchmark::State& state) {
    const qb::InputScript script = LoadScript();
    double simulated = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>();
        if (!game->ok()) {
            state.SkipWithError("the game did not install");
            return;
        }
        state.ResumeTiming();
        while (!game->Decided() && game->frame() < kMaxFrames)
            game->Frame(script);
        state.PauseTiming();
        simulated += game->rt().clock().time;
        frames += game->frame();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeAttempt)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<b2World> CopyWorld(b2World& from);

// The game in the middle of the attack (bees out, line down, dogs loose) and a bare copy of
// its Box2D world taken at the same moment.
struct MidAttack {
    std::unique_ptr<Game> game = std::make_unique<Game>();
    std::unique_ptr<b2World> bare;

    MidAttack() {
        const qb::InputScript script = LoadScript();
        if (!game->ok()) return;
        for (int i = 0; i < 60 * 6 && !game->Decided(); ++i)
            game->Frame(script);
        bare = CopyWorld(qb::PhysicsWorld::Get(game->rt()).impl().world);
    }
    static MidAttack& Get() {
        static MidAttack snapshot;
        return snapshot;
    }
};

// A bare Box2D world with a copy of every body, fixture and mouse joint of `from`.
std::unique_ptr<b2World> CopyWorld(b2World& from) {
    auto to = std::make_unique<b2World>(from.GetGravity());
    std::unordered_map<b2Body*, b2Body*> bodies;
    for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.gravityScale = b->GetGravityScale();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.awake = b->IsAwake();
        b2Body* copy = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        b2MassData mass;
        b->GetMassData(&mass);
        copy->SetMassData(&mass);
        bodies[b] = copy;
    }
    for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() != e_mouseJoint) continue;
        auto* mouse = static_cast<b2MouseJoint*>(j);
        b2MouseJointDef def;
        def.bodyA = bodies[j->GetBodyA()];
        def.bodyB = bodies[j->GetBodyB()];
        def.target = mouse->GetTarget();
        def.maxForce = mouse->GetMaxForce();
        def.stiffness = mouse->GetStiffness();
        def.damping = mouse->GetDamping();
        to->CreateJoint(&def);
    }
    return to;
}

void EnginePhysicsStep(benchmark::State& state) {
    MidAttack& snapshot = MidAttack::Get();
    if (!snapshot.bare) {
        state.SkipWithError("the game did not install");
        return;
    }
    qb::PhysicsWorld& world = qb::PhysicsWorld::Get(snapshot.game->rt());
    state.counters["bodies"] = world.bodyCount();
    for (auto _ : state)
        world.PhysicsStep(0.02f);
}
BENCHMARK(EnginePhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BareBox2dStep(benchmark::State& state) {
    MidAttack& snapshot = MidAttack::Get();
    if (!snapshot.bare) {
        state.SkipWithError("the game did not install");
        return;
    }
    b2World* bare = snapshot.bare.get();
    state.counters["bodies"] = bare->GetBodyCount();
    for (auto _ : state)
        bare->Step(0.02f, 8, 3);
}
BENCHMARK(BareBox2dStep)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
