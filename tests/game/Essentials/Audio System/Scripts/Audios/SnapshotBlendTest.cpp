/*
 * Tests zone sounds whose mixer blend follows the listener's distance, together with the player
 * detector, the game-wide mixer manager and the demo that builds two zones. The unit tests call
 * the components directly and read back what reached them: the mixer's recorded transitions, the
 * audio source's state and the debug lines. The last two tests start the real game on a chosen
 * level and move the player's car in and out of a shipped zone, so that triggers, feed, blend and
 * source run together.
 */
#include "game/Essentials/Audio System/Scripts/Audios/SnapshotBlend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/levels/SoundZoneFeed.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/Essentials/Audio System/Demo/Demo3DAudio.h"
#include "game/Essentials/Audio System/Scripts/Audios/AudioMixerManager.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Audio System/Scripts/Main/PlayerDetector.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::Vector3;
using Mirthwood::Essentials::Audio::AudioMixerManager;
using Mirthwood::Essentials::Audio::PlayerDetector;
using Mirthwood::Essentials::Audio::SnapshotBlend;

// A zone of radius 10 at (0, 0, 20), with its mixer's near and far snapshots.
class SnapshotBlendTest : public ::testing::Test {
 protected:
  SnapshotBlendTest() {
    // One test counts warnings in the debug lines, so lines left from earlier tests must go first.
    engine::Debug::ClearLines();
    auto& object = engine::GameObject::Create("Zone");
    object.transform().SetPosition({0.0f, 0.0f, 20.0f});
    sphere = &object.AddComponent<engine::SphereCollider>();
    sphere->SetIsTrigger(true);
    sphere->SetRadius(10.0f);
    source = &object.AddComponent<engine::AudioSource>();
    // Keeps the source silent until the zone starts it, so that isPlaying() tells what the zone
    // did.
    source->playOnAwake = false;
    zone = &object.AddComponent<SnapshotBlend>();
    zone->audioMixer = mixer;
    zone->m_sphereCollider = sphere;
    zone->m_audioSource = source;
    // The blend goes by position in this list: index 0 is near and index 1 is far. The mixer got
    // them in the opposite order, so a mix-up between the two orders would show.
    zone->snapshots = {near, far};
  }

  // Gives the weights of the newest transition, or an empty list when there has been none, since
  // back() needs at least one entry.
  std::vector<float> LastWeights() const {
    return mixer->transitions().empty() ? std::vector<float>{}
                                        : mixer->transitions().back().weights;
  }

  engine::testing::Stepper stepper{0.1};
  // Declared before the two snapshots because their initialisers call it, and members are
  // initialised in the order of declaration.
  std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("Zone");
  std::shared_ptr<engine::AudioMixerSnapshot> far = mixer->AddSnapshot("Far");
  std::shared_ptr<engine::AudioMixerSnapshot> near = mixer->AddSnapshot("Near");
  engine::SphereCollider* sphere = nullptr;
  engine::AudioSource* source = nullptr;
  SnapshotBlend* zone = nullptr;
};

struct WeightCase {
  const char* name;
  float radius;
  Vector3 player;
  float nearWeight;
  float farWeight;
};

// With t as distance over radius, held between 0 and 1, near gets 0.9 * (1 - t) and far gets 0.1 *
// t. At 5 of 10 that is 0.45 and 0.05. Beyond the edge t stays at 1, and a radius of 0 counts as
// being at the edge rather than dividing by zero.
TEST_F(SnapshotBlendTest, WeightsFollowTheDistanceFromTheCentre) {
  const WeightCase cases[] = {
      {"at the centre", 10.0f, {0.0f, 0.0f, 20.0f}, 0.9f, 0.0f},
      {"halfway out", 10.0f, {5.0f, 0.0f, 20.0f}, 0.45f, 0.05f},
      {"at the edge", 10.0f, {0.0f, 10.0f, 20.0f}, 0.0f, 0.1f},
      {"at twice the radius", 10.0f, {0.0f, 0.0f, 40.0f}, 0.0f, 0.1f},
      {"a zone of radius 0", 0.0f, {0.0f, 0.0f, 20.0f}, 0.0f, 0.1f},
  };
  for (const WeightCase& c : cases) {
    SCOPED_TRACE(c.name);
    sphere->SetRadius(c.radius);
    zone->transitionDuration = 0.5f;
    zone->BlendSnapshot(c.player);
    const std::vector<float> weights = LastWeights();
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_FLOAT_EQ(weights[0], c.nearWeight);
    EXPECT_FLOAT_EQ(weights[1], c.farWeight);
    // The zone's transition duration is passed to the mixer unchanged.
    EXPECT_FLOAT_EQ(mixer->transitions().back().timeToReach, 0.5f);
    EXPECT_EQ(mixer->transitions().back().snapshots[0], near);
  }
}

// 120 frames of 0.1 s make 12 s. The 1 s clip starts at about 0, 5 and 10 s, so the pause is
// measured from start to start and not from the end of the clip.
TEST_F(SnapshotBlendTest, WithADelayTheClipIsReplayedOnlyAfterThePauseOfGameTime) {
  zone->SetAllowAudioDelay(true);
  zone->SetAudioDelay(5.0f);
  zone->SetAudioClip(engine::AudioClip::Create("Hammer", 1.0f));
  // A looping source would not stop by itself, and there would be no pause to wait out.
  EXPECT_FALSE(source->loop);
  int plays = 0;
  bool wasPlaying = false;
  double startedAt = -1.0;
  for (int frame = 0; frame < 120; ++frame) {
    // Blending in every frame is what replays the clip; nothing else here starts the source.
    zone->BlendSnapshot({0.0f, 0.0f, 20.0f});
    const bool playing = source->isPlaying();
    // Counts a start only when the source goes from silent to playing, so a clip that lasts
    // several frames counts once.
    if (playing && !wasPlaying) {
      ++plays;
      const double now = engine::Time::State().time;
      if (startedAt >= 0.0) {
        // The small slack takes up rounding in the summed frame times.
        EXPECT_GE(now - startedAt, 5.0 - 1e-6);
      }
      startedAt = now;
    }
    wasPlaying = playing;
    stepper.Step();
  }
  EXPECT_EQ(plays, 3) << "at 0, 5 and 10 s of the 12 s";
}

// A looping clip needs no replay, so blending moves only the mixer and leaves a silent source
// silent.
TEST_F(SnapshotBlendTest, WithoutADelayTheClipLoopsAndIsNotRestarted) {
  zone->SetAudioClip(engine::AudioClip::Create("River", 2.0f));
  EXPECT_TRUE(source->loop);
  zone->BlendSnapshot({0.0f, 0.0f, 20.0f});
  EXPECT_FALSE(source->isPlaying()) << "the zone's sound is started by ActivateAudio";
}

TEST_F(SnapshotBlendTest, ActivateAudioStartsOrOnlyUnmutes) {
  zone->SetAudioClip(engine::AudioClip::Create("River", 4.0f));
  zone->SetActivateAudio(true);
  EXPECT_TRUE(source->isPlaying());
  // Ten frames of 0.1 s lead about 1 s into the 4 s clip, far from its end, so the position is
  // clear of zero and has not wrapped.
  stepper.Step(10);
  const float into = source->time();
  EXPECT_GT(into, 0.5f);
  zone->SetActivateAudio(false);
  EXPECT_TRUE(source->mute);
  EXPECT_TRUE(source->isPlaying()) << "muting keeps its place";
  zone->SetActivateAudio(true);
  EXPECT_FALSE(source->mute);
  // No frame is stepped between the two readings, so the position must match; a restart would put
  // it back to zero.
  EXPECT_FLOAT_EQ(source->time(), into) << "a playing source is not restarted";
  EXPECT_TRUE(zone->ActivateAudio());
}

// The two ranges go to different places: the effect range becomes the source's maxDistance and the
// detection range becomes the detector's Range.
TEST_F(SnapshotBlendTest, RangesReachTheSourceAndTheDetector) {
  auto& detectorObject = engine::GameObject::Create("Detector");
  auto& detector = detectorObject.AddComponent<PlayerDetector>();
  zone->playerDetector = &detector;
  zone->SetEffectRange(25.0f);
  zone->SetDetectionRange(30.0f);
  EXPECT_FLOAT_EQ(zone->EffectRange(), 25.0f);
  EXPECT_FLOAT_EQ(source->maxDistance, 25.0f);
  EXPECT_FLOAT_EQ(detector.Range, 30.0f);
  EXPECT_FLOAT_EQ(zone->DetectionRange(), 30.0f);
}

TEST_F(SnapshotBlendTest, AZoneWithoutTwoSnapshotsWarnsOnceAndBlendsNothing) {
  // Takes away the far snapshot and leaves one, which is too few for a blend.
  zone->snapshots.pop_back();
  // Three calls stand for repeated frames: the warning must not be written again for each of them.
  for (int i = 0; i < 3; ++i) zone->BlendSnapshot({0.0f, 0.0f, 20.0f});
  EXPECT_EQ(mixer->transitionCount(), 0u);
  int warnings = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text.find("needs a mixer and two snapshots") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1);
}

// A body walks into a detector's sphere and out again.
class PlayerDetectorTest : public ::testing::Test {
 protected:
  // The listeners count enters and exits apart, so a test can tell a missed exit from a missed
  // enter.
  PlayerDetectorTest() {
    auto& object = engine::GameObject::Create("Detector");
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.SetIsTrigger(true);
    sphere.SetRadius(3.0f);
    detector = &object.AddComponent<PlayerDetector>();
    detector->OnPlayerEnter.AddListener([this] { ++entered; });
    detector->OnPlayerExit.AddListener([this] { ++left; });
  }

  // Jumps the walker from z = 20 to the centre and on to z = -20, that is outside, inside and
  // outside a sphere of radius 3. The two frames after each move let the physics notice the change
  // before the next one.
  void WalkThrough(const std::string& tag) {
    auto& walker = engine::GameObject::Create("Walker");
    walker.SetTag(tag);
    walker.transform().SetPosition({0.0f, 0.0f, 20.0f});
    // Kinematic, so the body stays where the test puts it instead of falling, and still sets off
    // the trigger.
    walker.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    walker.AddComponent<engine::BoxCollider>();
    stepper.Step(2);
    walker.transform().SetPosition({0.0f, 0.0f, 0.0f});
    stepper.Step(2);
    walker.transform().SetPosition({0.0f, 0.0f, -20.0f});
    stepper.Step(2);
  }

  engine::testing::Stepper stepper{0.02};
  PlayerDetector* detector = nullptr;
  int entered = 0;
  int left = 0;
};

// The other car goes first, so both counts must still be 0 when the player starts; after that each
// event is raised once.
TEST_F(PlayerDetectorTest, OnlyThePlayerRaisesTheEvents) {
  WalkThrough("AI_Car");
  EXPECT_EQ(entered, 0);
  EXPECT_EQ(left, 0);
  WalkThrough("Player");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(left, 1);
}

// Gives the manager four snapshots of one mixer with four different durations, so a recorded
// transition shows which pair was used.
class AudioMixerManagerTest : public ::testing::Test {
 protected:
  AudioMixerManagerTest() {
    engine::Debug::ClearLines();
    manager = &engine::GameObject::Create("Services").AddComponent<AudioMixerManager>();
    manager->DefaultSnapshot = normal;
    manager->DefaultDuration = 0.5f;
    manager->HitSnapshot = hit;
    manager->HitDuration = 0.2f;
    manager->PausedSnapshot = paused;
    manager->PausedDuration = 0.3f;
    manager->UnpausedSnapshot = unpaused;
    manager->UnpausedDuration = 0.4f;
  }

  engine::testing::Stepper stepper{0.1};
  std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("Game");
  std::shared_ptr<engine::AudioMixerSnapshot> normal = mixer->AddSnapshot("Default");
  std::shared_ptr<engine::AudioMixerSnapshot> hit = mixer->AddSnapshot("Hit");
  std::shared_ptr<engine::AudioMixerSnapshot> paused = mixer->AddSnapshot("Paused");
  std::shared_ptr<engine::AudioMixerSnapshot> unpaused = mixer->AddSnapshot("Unpaused");
  AudioMixerManager* manager = nullptr;
};

// Each change makes a transition with its own snapshot and duration: 0.3 s into paused and 0.4 s
// into unpaused. Unpausing goes to a snapshot of its own and not to the default one.
TEST_F(AudioMixerManagerTest, PausedMovesTheMixerAndSaysSo) {
  manager->SetPaused(true);
  EXPECT_TRUE(manager->Paused());
  EXPECT_TRUE(engine::Debug::Contains("Paused => True"));
  EXPECT_EQ(mixer->transitions().back().snapshots[0], paused);
  EXPECT_FLOAT_EQ(mixer->transitions().back().timeToReach, 0.3f);
  manager->SetPaused(false);
  EXPECT_FALSE(manager->Paused());
  EXPECT_TRUE(engine::Debug::Contains("Paused => False"));
  EXPECT_EQ(mixer->transitions().back().snapshots[0], unpaused);
  EXPECT_FLOAT_EQ(mixer->transitions().back().timeToReach, 0.4f);
}

TEST_F(AudioMixerManagerTest, AHitDipsIntoTheHitSnapshotAndComesBack) {
  manager->PlayerHit();
  EXPECT_EQ(mixer->transitions().back().snapshots[0], hit);
  // Four frames make 0.4 s, past the 0.2 s of the hit, so the return to the default snapshot has
  // been made.
  stepper.Step(4);
  EXPECT_EQ(mixer->transitions().back().snapshots[0], normal);
  EXPECT_EQ(mixer->transitionCount(), 2u);
  manager->PlayerHit();
  stepper.Step();
  manager->PlayerHit();  // a new hit starts the dip again
  stepper.Step(4);
  // Two from the first dip, then two hits and one return. Had the second hit not cancelled the
  // return of the one before it, there would be six.
  EXPECT_EQ(mixer->transitionCount(), 5u);
  EXPECT_EQ(mixer->transitions().back().snapshots[0], normal);
}

TEST(Demo3DAudioTest, MakesTwoZonesFromTheirTemplatesAtTheTargets) {
  engine::testing::Stepper stepper{0.1};
  using Mirthwood::Essentials::Audio::Demo3DAudio;
  const auto zoneTemplate = [](const std::string& name) {
    // The name is captured by value because the function runs later, when the demo makes the zone
    // and this lambda's parameter is gone.
    return engine::Template(name, [name]() -> engine::GameObject& {
      auto& root = engine::GameObject::Create(name);
      auto& blend = root.AddComponent<SnapshotBlend>();
      blend.m_audioSource = &root.AddComponent<engine::AudioSource>();
      return root;
    });
  };
  auto& first = engine::GameObject::Create("FirstPoint");
  first.transform().SetPosition({5.0f, 0.0f, 0.0f});
  auto& second = engine::GameObject::Create("SecondPoint");
  second.transform().SetPosition({-5.0f, 0.0f, 9.0f});
  auto& demo = engine::GameObject::Create("Demo").AddComponent<Demo3DAudio>();
  demo.firstZone = zoneTemplate("ZoneA");
  demo.secondZone = zoneTemplate("ZoneB");
  demo.firstTarget = &first.transform();
  demo.secondTarget = &second.transform();
  // The first number ends up as the zone's effect range, the flag allows the delay and the last
  // number is its length in seconds.
  demo.firstEffector = {12.0f, 14.0f, true, 3.0f};
  demo.secondEffector = {6.0f, 7.0f, false, 0.0f};
  // The demo makes its zones once frames run, so its fields must be filled in before this step.
  stepper.Step();
  engine::GameObject* a = engine::GameObject::Find("ZoneA");
  engine::GameObject* b = engine::GameObject::Find("ZoneB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->transform().position(), Vector3(5.0f, 0.0f, 0.0f));
  EXPECT_EQ(b->transform().position(), Vector3(-5.0f, 0.0f, 9.0f));
  const SnapshotBlend& zoneA = *a->GetComponent<SnapshotBlend>();
  EXPECT_FLOAT_EQ(zoneA.EffectRange(), 12.0f);
  EXPECT_TRUE(zoneA.AllowAudioDelay());
  EXPECT_FLOAT_EQ(zoneA.AudioDelay(), 3.0f);
  EXPECT_FALSE(zoneA.m_audioSource->clip) << "no audio manager, no unnamed row";
  EXPECT_FALSE(b->GetComponent<SnapshotBlend>()->AllowAudioDelay());
  // The second zone allows no delay, so its source loops.
  EXPECT_TRUE(b->GetComponent<SnapshotBlend>()->m_audioSource->loop);
}

// The shipped river zone of main level 2, met by the player's car.
TEST(SoundZoneInGamePlayTest, TheRiverBlendsWhileThePlayersCarIsInside) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  // Must be set before the game starts, since the level is chosen from it then.
  engine::PlayerPrefs::SetInt("ClassicLevel", 2);
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* river = gameplaytest::Find("RiverSound");
  ASSERT_NE(river, nullptr);
  auto* zone = river->GetComponent<SnapshotBlend>();
  auto* feed = river->GetComponent<content::SoundZoneFeed>();
  ASSERT_TRUE(zone && feed && zone->m_audioSource && zone->audioMixer);
  EXPECT_FALSE(feed->playerInside()) << "the car starts outside";
  EXPECT_FLOAT_EQ(zone->m_audioSource->audibleVolume(), 0.0f);

  // Half the radius from the centre, on the far side from the start.
  const Vector3 centre = river->transform().position();
  // Moving the car's transform is enough: in the second that follows, the physics reports the
  // entry and the blend has time to settle.
  game->GetCar->transform().SetPosition(centre + Vector3{0.0f, 0.5f, zone->EffectRange() * 0.5f});
  stepper.StepFor(1.0);
  EXPECT_TRUE(feed->playerInside());
  EXPECT_TRUE(zone->m_audioSource->isPlaying());
  EXPECT_FALSE(zone->m_audioSource->mute);
  const float halfway = zone->m_audioSource->audibleVolume();
  EXPECT_GT(halfway, 0.5f) << "the near snapshot holds 0.45 of 0.5 of the blend";

  // At 0.95 of the radius near has about 0.045 and far about 0.095, so near's share falls from
  // nine tenths to about a third. The car is still inside, so the drop comes from the blend and
  // not from muting.
  game->GetCar->transform().SetPosition(centre + Vector3{0.0f, 0.5f, zone->EffectRange() * 0.95f});
  stepper.StepFor(1.0);
  EXPECT_TRUE(feed->playerInside());
  EXPECT_LT(zone->m_audioSource->audibleVolume(), halfway) << "quieter towards the edge";

  game->GetCar->transform().SetPosition({0.0f, 0.5f, 0.0f});
  stepper.StepFor(0.5);
  EXPECT_FALSE(feed->playerInside());
  // Leaving mutes the source, so the loop can go on from its place when the car returns.
  EXPECT_TRUE(zone->m_audioSource->mute);
}

TEST(SoundZoneInGamePlayTest, TheBuildingSiteHammersWithPausesAndTheServicesHoldTheMixerManager) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  engine::PlayerPrefs::SetInt("ClassicLevel", 4);
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* site = gameplaytest::Find("ConstructionSiteSound");
  ASSERT_NE(site, nullptr);
  auto* zone = site->GetComponent<SnapshotBlend>();
  ASSERT_TRUE(zone);
  EXPECT_TRUE(zone->AllowAudioDelay());
  // The delay and looping exclude each other: a zone with pauses has to let its clip run out.
  EXPECT_FALSE(zone->m_audioSource->loop);
  EXPECT_NE(gameplaytest::Find("Services")->GetComponent<AudioMixerManager>(), nullptr);

  game->GetCar->transform().SetPosition(site->transform().position() + Vector3{0.0f, 0.5f, 0.0f});
  stepper.StepFor(0.5);
  EXPECT_TRUE(site->GetComponent<content::SoundZoneFeed>()->playerInside());
  EXPECT_TRUE(zone->m_audioSource->isPlaying()) << "switched on as the car came in";
  // When that play ends, the zone plays once more and then waits out its pause.
  ASSERT_TRUE(stepper.StepUntil([zone] { return !zone->_canPlay; }, 2.0));
  const double replayed = engine::Time::State().time;
  // Waits until the replayed clip has surely ended, with 0.2 s to spare, so that silence here
  // means the pause.
  stepper.StepFor(zone->m_audioSource->clip->length() + 0.2);
  EXPECT_FALSE(zone->m_audioSource->isPlaying()) << "the pause";
  ASSERT_TRUE(stepper.StepUntil([zone] { return zone->m_audioSource->isPlaying(); }, 5.0));
  // Measured from the start of one play to the start of the next, as in the unit test, with the
  // same slack for rounding.
  EXPECT_GE(engine::Time::State().time - replayed, zone->AudioDelay() - 1e-6);
}

}  // namespace
