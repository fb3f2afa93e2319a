// Drawing asks for the "Draw" effect on every frame of the stroke. The stroke must sound
// like a pen on paper: the copies never pile up, the mix of the effect channels never
// goes past full scale, and effects asked for meanwhile still play to their end.
#include "LevelFixture.h"
#include "audio/AudioManager.h"
#include "platform/audio/EffectMix.h"
#include "platform/audio/MixerAudioDevice.h"
#include "platform/render/Camera.h"

namespace {

class DrawSound : public LevelFixture {};

TEST_F(DrawSound, ASecondOfDrawingNeverClipsAndLeavesRoomForOtherEffects) {
    Start(2);
    auto screen = [](qb::Vec2 w) {
        return qb::Camera::main()->WorldToScreenPoint(qb::Vec3(w)).xy();
    };
    rt.input().BeginFrame();
    rt.input().PointerDown(screen({-3.0f, 1.0f}));
    rt.Frame(kFrame);
    for (int i = 1; i <= 60; ++i) {
        if (i == 20) AudioManager::Play("Bee_Attack");
        if (i == 40) AudioManager::Play("Button_Click_Tavik");
        rt.input().BeginFrame();
        rt.input().PointerMove(screen({-3.0f + 0.08f * static_cast<float>(i), 1.0f}));
        rt.Frame(kFrame);
    }
    rt.input().BeginFrame();
    rt.input().PointerUp();
    rt.Frame(kFrame);

    std::vector<qb::EffectRequest> requests;
    std::vector<std::string> names;
    int draws = 0;
    const qb::Report::Json report = Report();
    for (const auto& s : report["sounds"]) {
        if (s["action"] != "effect") continue;
        const auto clip = AudioManager::Instance->GetClip(s["clip"].get<std::string>());
        ASSERT_TRUE(clip) << s.dump();
        requests.push_back({clip.get(), s["time"].get<double>(), s["volume"].get<float>()});
        names.push_back(clip->Name());
        draws += clip->Name() == "Draw";
    }
    ASSERT_GE(draws, 60) << "the stroke asks for the effect on every frame";
    const qb::EffectMixResult mix = qb::MixEffects(requests, qb::MixerAudioDevice::kEffectChannels);
    EXPECT_LT(mix.peak, 1.0f) << "the effect mix clips";
    EXPECT_LE(mix.mostSounding, 3) << "copies of the stroke sound pile up";
    for (size_t i = 0; i < requests.size(); ++i)
        EXPECT_TRUE(mix.playedToEnd[i]) << names[i] << " was cut off";
}

}  // namespace
