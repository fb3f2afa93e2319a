// The characters at the scale of the game's levels, played headless the way the level
// checker plays them.
//  - WholeAttempt: level 10 (three hives, sixteen bees, lava) from the first frame to the
//    result with the level's reference solution (or, without one, a small dome over the
//    dog); the counter sim_s_per_wall_s is the simulated seconds per wall-clock second.
//  - PhysicsStepAgainstBareBox2d/level:N, for every level with a reference solution: the
//    engine's physics step (transform sync, Box2D step, pose write-back, contact call-backs
//    into the bees and dogs) in the middle of the attack, against a bare Box2D world holding
//    a copy of the same bodies, shapes and joints, the game's layer matrix turned into
//    Box2D category and mask bits so the copy collides exactly the same pairs. The two step
//    alternately from the same state (the copy is renewed every 50 steps, before they drift
//    apart), and their touching contacts are compared after each renewal (rounds_matching: the
//    share of renewals where the counts agree; a world's sleeping bodies and the engine's moved
//    triggers can make them differ by one or two). Besides the ratio of the means, the ratio
//    of the median steps (median_ratio), which steps interrupted by other work do not move.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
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

constexpr int kHeaviestMap1Level = 10;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 20;

std::filesystem::path SolutionOf(int level) {
    return std::filesystem::path(QB_SOURCE_DIR) / "assets" / "levels" / "solutions" /
           ("level" + std::to_string(level) + ".json");
}

qb::InputScript LoadScript(int level) {
    std::string error;
    if (std::filesystem::exists(SolutionOf(level))) {
        if (auto script = qb::InputScript::Load(SolutionOf(level).string(), error)) return *script;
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
    explicit Game(int level) : rt_(1) {
        rt_.headless = true;
        qb::Screen::SetSize(1080, 1920);
        hooks_.screenSize = [] { return qb::Vec2{1080, 1920}; };
        hooks_.worldToScreen = [](qb::Vec2 world) {
            qb::Camera* cam = qb::Camera::main();
            return cam ? cam->WorldToScreenPoint(qb::Vec3(world)).xy() : world;
        };
        qb::LaunchOptions options;
        options.headless = true;
        options.level = level;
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
    const qb::InputScript script = LoadScript(kHeaviestMap1Level);
    double simulated = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(kHeaviestMap1Level);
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

// Box2D's default filter collides two fixtures when each one's category is in the other's
// mask; the game keeps the layer number in categoryBits and decides pairs by its layer
// matrix. This gives each layer in use a bit of its own and the masks that say the same.
struct LayerBits {
    std::map<uint16_t, uint16_t> category;  // layer number -> category bit
    std::map<uint16_t, uint16_t> mask;
    std::string error;
};

LayerBits ConvertLayers(b2World& world, const uint32_t (&layerMasks)[qb::Layers::kCount]) {
    LayerBits bits;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const uint16_t layer = f->GetFilterData().categoryBits & 31u;
            if (!bits.category.count(layer)) {
                if (bits.category.size() == 16) {
                    bits.error = "more than 16 layers in use";
                    return bits;
                }
                bits.category[layer] = static_cast<uint16_t>(1u << bits.category.size());
            }
        }
    }
    for (const auto& rowEntry : bits.category) {
        const unsigned row = rowEntry.first;
        uint16_t mask = 0;
        for (const auto& columnEntry : bits.category) {
            const unsigned column = columnEntry.first;
            const bool rowHits = ((layerMasks[row] >> column) & 1u) != 0;
            const bool columnHits = ((layerMasks[column] >> row) & 1u) != 0;
            // Box2D needs both ways; the contact-pair check below shows any difference.
            if (rowHits && columnHits) mask = static_cast<uint16_t>(mask | columnEntry.second);
        }
        bits.mask[static_cast<uint16_t>(row)] = mask;
    }
    return bits;
}

// A bare Box2D world with a copy of every body, fixture and mouse joint of `from`.
std::unique_ptr<b2World> CopyWorld(b2World& from, const LayerBits& layers) {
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
        def.allowSleep = b->IsSleepingAllowed();
        b2Body* copy = to->CreateBody(&def);
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            const uint16_t layer = f->GetFilterData().categoryBits & 31u;
            fd.filter.categoryBits = layers.category.at(layer);
            fd.filter.maskBits = layers.mask.at(layer);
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

// Touching contacts with an awake body: the ones both worlds have just evaluated (a copy's
// new contact between sleeping bodies is never evaluated, the game's keeps its old state;
// and pairs merely near each other depend on each world's box history).
int AwakeTouchingContacts(b2World& world) {
    int count = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        const bool awake =
            c->GetFixtureA()->GetBody()->IsAwake() || c->GetFixtureB()->GetBody()->IsAwake();
        count += c->IsTouching() && c->IsEnabled() && awake ? 1 : 0;
    }
    return count;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void PhysicsStepAgainstBareBox2d(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    constexpr int kRound = 50;
    const qb::InputScript script = LoadScript(level);
    Game game(level);
    if (!game.ok()) {
        state.SkipWithError("the game did not install");
        return;
    }
    // The middle of the attack: bees out, line down, dogs loose.
    for (int i = 0; i < 60 * 6 && !game.Decided(); ++i)
        game.Frame(script);
    qb::PhysicsWorld& world = qb::PhysicsWorld::Get(game.rt());
    b2World& engine = world.impl().world;
    const LayerBits layers = ConvertLayers(engine, world.impl().layerMasks);
    if (!layers.error.empty()) {
        state.SkipWithError(layers.error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, engineSeconds = 0;
    std::vector<double> bareSteps, engineSteps;
    int engineContacts = 0, bareContacts = 0, matchingRounds = 0, round = 0;
    std::unique_ptr<b2World> bare;
    for (auto _ : state) {
        if (round++ % kRound == 0) {
            // Untimed: copy, then one step of each so both have their contacts.
            bare = CopyWorld(engine, layers);
            bare->Step(0.02f, world.velocityIterations, world.positionIterations);
            world.PhysicsStep(0.02f);
            const int e = AwakeTouchingContacts(engine), b = AwakeTouchingContacts(*bare);
            engineContacts += e;
            bareContacts += b;
            matchingRounds += e == b ? 1 : 0;
        }
        const auto t0 = Clock::now();
        bare->Step(0.02f, world.velocityIterations, world.positionIterations);
        const auto t1 = Clock::now();
        world.PhysicsStep(0.02f);
        const auto t2 = Clock::now();
        bareSteps.push_back(std::chrono::duration<double>(t1 - t0).count());
        engineSteps.push_back(std::chrono::duration<double>(t2 - t1).count());
        bareSeconds += bareSteps.back();
        engineSeconds += engineSteps.back();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = static_cast<double>(state.iterations());
    const double rounds = (round + kRound - 1) / kRound;
    state.counters["bodies"] = world.bodyCount();
    state.counters["contacts"] = engineContacts / std::max(1.0, rounds);
    state.counters["bare_contacts"] = bareContacts / std::max(1.0, rounds);
    state.counters["rounds_matching"] = matchingRounds / std::max(1.0, rounds);
    state.counters["bare_us"] = 1e6 * bareSeconds / n;
    state.counters["engine_us"] = 1e6 * engineSeconds / n;
    state.counters["ratio"] = engineSeconds / bareSeconds;
    // Steps the machine's other work interrupted weigh in the means; the medians not.
    const double bareMedian = Median(bareSteps), engineMedian = Median(engineSteps);
    state.counters["bare_median_us"] = 1e6 * bareMedian;
    state.counters["engine_median_us"] = 1e6 * engineMedian;
    state.counters["median_ratio"] = engineMedian / bareMedian;
}

void EveryLevelWithASolution(benchmark::internal::Benchmark* b) {
    for (int level = 1; std::filesystem::exists(SolutionOf(level)); ++level)
        b->Arg(level);
}
BENCHMARK(PhysicsStepAgainstBareBox2d)
    ->Apply(EveryLevelWithASolution)
    ->ArgName("level")
    ->Iterations(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
