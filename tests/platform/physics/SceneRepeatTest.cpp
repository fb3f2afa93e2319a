// A scene built again, after another one was played and destroyed in the same runtime,
// plays exactly as it did the first time: the level scene of an attempt watched again
// relies on it.
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/PhysicsTestScene.h"

using namespace qb;
using qbtest::ContactLog;

namespace {

class SceneRepeatTest : public qbtest::PhysicsScene {
  protected:
    struct Played {
        std::vector<uint32_t> poseBits;  // x, y and angle of every body, as stored
        std::vector<std::string> contacts;
        bool operator==(const Played&) const = default;
    };

    // A heap of boxes and balls dropped on a floor and onto each other, played for two
    // seconds, then destroyed.
    Played PlayHeap() {
        std::vector<GameObject*> scene{Ground()};
        std::vector<ContactLog*> logs;
        for (int i = 0; i < 12; ++i) {
            const Vec2 at{0.37f * float(i % 4) - 0.6f, 1.0f + 1.1f * float(i)};
            GameObject* go = i % 3 ? Box("Box" + std::to_string(i), at, {0.8f, 0.6f})
                                   : Ball("Ball" + std::to_string(i), at, 0.4f);
            go->transform().SetRotation(7.0f * float(i));
            logs.push_back(go->AddComponent<ContactLog>());
            scene.push_back(go);
        }
        Step(100);
        Played out;
        for (GameObject* go : scene) {
            const Vec3 p = go->transform().position();
            for (float f : {p.x, p.y, go->transform().rotation()}) {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                out.poseBits.push_back(bits);
            }
        }
        for (const ContactLog* log : logs)
            out.contacts.insert(out.contacts.end(), log->events.begin(), log->events.end());
        for (GameObject* go : scene)
            rt.Destroy(go);
        Step(1);
        return out;
    }
};

TEST_F(SceneRepeatTest, ASceneBuiltAgainAfterAnotherPlaysBitForBitAsTheFirstTime) {
    const Played first = PlayHeap();
    // Another scene in between, whose objects leave the object table with holes in it and
    // whose bodies left Box2D's lists and allocators in another state.
    std::vector<GameObject*> other;
    for (int i = 0; i < 9; ++i)
        other.push_back(Ball("Other" + std::to_string(i), {0.5f * float(i), 3.0f}, 0.3f));
    Ground({0, -2}, {30, 1});
    Step(30);
    for (size_t i = 0; i < other.size(); i += 2)
        rt.Destroy(other[i]);
    Step(1);
    for (GameObject* go : rt.Objects())
        rt.Destroy(go);
    Step(1);

    const Played again = PlayHeap();
    EXPECT_EQ(again.contacts, first.contacts);
    EXPECT_TRUE(again == first) << "the bodies ended elsewhere";
}

}  // namespace
