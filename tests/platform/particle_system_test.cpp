/*
 * Drives a particle emitter through a test scene frame by frame and checks how its particles look,
 * fly, age and disappear, and that equal seeds repeat a flight. The fixture builds one emitter
 * with a fixed seed and lifetime. Tests then adjust its fields, start it with Emit or Play,
 * advance time with Step and read the emitter's counters or the child nodes that are its
 * particles. A Step stands for 1/60 s, so the frame counts below are times: 30 frames are half a
 * second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Image.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "support/SceneFixture.h"

using engine::Image;
using engine::Node;
using engine::ParticleSystem;

namespace {

class ParticleSystemTest : public SceneFixture {
protected:
    // Equal lifetime bounds leave no random spread, so the frame of death can be worked out: 0.5 s
    // is 30 frames.
    ParticleSystemTest() {
        emitterNode = root->CreateChild("Emitter");
        emitter = emitterNode->AddComponent<ParticleSystem>();
        emitter->SetSeed(7);
        emitter->sprite = std::make_shared<engine::Sprite>();
        emitter->lifetimeMin = emitter->lifetimeMax = 0.5f;
        Step();  // a running game: deltaTime holds a frame's time
    }

    // A destroyed node stays among the children until the frame ends, so it is skipped here. The
    // pointers are not owning and must not be used once their particle's life is over.
    std::vector<Node*> Particles() const {
        std::vector<Node*> out;
        for (auto& child : emitterNode->children())
            if (!child->IsDestroyed()) out.push_back(child.get());
        return out;
    }

    Node* emitterNode = nullptr;
    ParticleSystem* emitter = nullptr;
};

TEST_F(ParticleSystemTest, EmittedParticlesAreImagesThatFadeShrinkAndAreDestroyedAtTheEndOfTheirLife) {
    emitter->Emit(5);
    auto particles = Particles();
    ASSERT_EQ(particles.size(), 5u);
    for (Node* p : particles) {
        auto* image = p->GetComponent<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite, emitter->sprite);
        EXPECT_FALSE(image->raycastTarget) << "a particle must not catch taps meant for the table";
    }
    Node* first = particles.front();
    float lastAlpha = first->GetComponent<Image>()->color->a;
    float lastScale = first->localScale().x;
    for (int frame = 0; frame < 20; ++frame) {  // 1/3 s: still alive
        Step();
        float alpha = first->GetComponent<Image>()->color->a;
        float scale = first->localScale().x;
        EXPECT_LT(alpha, lastAlpha);
        EXPECT_LT(scale, lastScale);
        lastAlpha = alpha;
        lastScale = scale;
    }
    EXPECT_EQ(emitter->particleCount(), 5);
    // 20 + 12 frames make about 0.53 s, two frames past the lifetime. The pointer first must not
    // be read after this.
    Step(12);  // past 0.5 s
    EXPECT_EQ(emitter->particleCount(), 0);
    EXPECT_EQ(emitterNode->childCount(), 0u) << "dead particles leave the tree at the end of the frame";
    EXPECT_FALSE(emitter->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesFlyInsideTheConeAndFallUnderGravity) {
    emitter->direction = {0, 1};
    emitter->coneAngle = 20.0f;
    emitter->speedMin = emitter->speedMax = 600.0f;
    emitter->gravity = {0, 0};
    // Flight is checked up to 1.0 s, so the fixture's 0.5 s would leave the last loop nothing to
    // check.
    emitter->lifetimeMin = emitter->lifetimeMax = 2.0f;
    emitter->Emit(20);
    Step(6);  // 0.1 s of straight flight
    for (Node* p : Particles()) {
        glm::vec3 at = p->localPosition();
        EXPECT_GT(at.y, 0.0f);
        // Inside a 20 degree half-cone around straight up.
        EXPECT_LE(std::abs(at.x), at.y * std::tan(glm::radians(20.0f)) + 1e-3f);
    }
    // Changed after emission, so particles already in flight must follow it. For one going
    // straight up, t = 0.9 gives 60 + 540 - 810 = -210.
    emitter->gravity = {0, -2000.0f};
    Step(54);  // 0.9 s more: 60 + 600 t - 1000 t² is well below the origin
    for (Node* p : Particles()) EXPECT_LT(p->localPosition().y, 0.0f);
}

TEST_F(ParticleSystemTest, LoopingEmitsAtItsRateUntilStoppedAndTheParticlesOutFinishTheirLife) {
    emitter->loop = true;
    emitter->rateOverTime = 30.0f;
    // Nothing dies during the first second, so the live count equals the number emitted: 30 per
    // second, give or take one for frame rounding.
    emitter->lifetimeMin = emitter->lifetimeMax = 10.0f;
    emitter->Play();
    Step(60);  // one second
    EXPECT_NEAR(emitter->particleCount(), 30, 1);
    EXPECT_TRUE(emitter->isEmitting());

    emitter->Stop();
    int out = emitter->particleCount();
    Step(30);
    EXPECT_EQ(emitter->particleCount(), out) << "stopping emits no more but kills nothing";
    EXPECT_TRUE(emitter->isPlaying());
    // With the 30 frames before, this is 10.5 s after the stop, longer than the youngest
    // particle's 10 s.
    Step(600);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(ParticleSystemTest, APlayWithoutLoopEmitsForItsDurationOnly) {
    emitter->loop = false;
    emitter->rateOverTime = 60.0f;
    emitter->duration = 0.5f;
    emitter->lifetimeMin = emitter->lifetimeMax = 10.0f;
    emitter->Play();
    // Runs twice the duration: 60 per second for 0.5 s gives 30, while emission that ignored the
    // duration would give about 60.
    Step(60);
    EXPECT_NEAR(emitter->particleCount(), 30, 1);
    EXPECT_FALSE(emitter->isEmitting());
}

TEST_F(ParticleSystemTest, ClearRemovesLiveParticlesAndTheCapHoldsEmission) {
    emitter->maxParticles = 8;
    emitter->Emit(20);
    EXPECT_EQ(emitter->particleCount(), 8);
    emitter->Clear();
    EXPECT_EQ(emitter->particleCount(), 0);
    // Clear drops the count at once, but the nodes leave the tree only when a frame ends.
    Step();
    EXPECT_EQ(emitterNode->childCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayAndStopReachEmittersBelow) {
    auto* child = emitterNode->CreateChild("Sparks")->AddComponent<ParticleSystem>();
    child->loop = emitter->loop = true;
    emitter->Play(true);
    EXPECT_TRUE(child->isEmitting());
    emitter->Stop(true);
    EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameFlight) {
    auto flight = [this](std::uint32_t seed) {
        emitter->Clear();
        Step();
        // Seeding must come before Emit, and the earlier flight must be cleared first, or its
        // particles would be listed too.
        emitter->SetSeed(seed);
        emitter->Emit(3);
        Step(10);
        std::vector<glm::vec3> at;
        for (Node* p : Particles()) at.push_back(p->localPosition());
        return at;
    };
    auto a = flight(42);
    auto b = flight(42);
    auto c = flight(43);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, ARunSeedMakesNewEmittersRepeat) {
    auto firstFlight = [this] {
        // Set again on each call and before the emitter is created, so both emitters start from
        // the same state.
        engine::Random::SetRunSeed(99);
        Node* n = root->CreateChild("Seeded");
        auto* system = n->AddComponent<ParticleSystem>();
        system->Emit(2);
        Step(5);
        std::vector<glm::vec3> at;
        for (auto& child : n->children()) at.push_back(child->localPosition());
        scene.Destroy(n);
        Step();
        return at;
    };
    auto a = firstFlight();
    auto b = firstFlight();
    // The run seed is global and would otherwise carry over into later tests.
    engine::Random::ClearRunSeed();
    EXPECT_EQ(a, b);
}

}  // namespace
