/*
 * Checks when an AudioSource sounds and when it falls silent, for its main clip and for
 * overlapping one-shots. Tests start a sound, step game time in quarter seconds and compare
 * isPlaying(), time() and oneShots() with the seconds that have passed. Time scale, pitch,
 * listener pause, disabling and looping each change that sum in their own test. Refused plays are
 * recognised by their warning lines.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Quarter-second frames add up exactly, so clip ends fall on frame boundaries.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Each call makes a new object, so sources within a test share nothing but the clock and the
  // listener. The returned reference does not own the source.
  AudioSource& MakeSource() {
    GameObject& go = GameObject::Create("Speaker");
    return go.AddComponent<AudioSource>();
  }

  testing::Stepper stepper{0.25};
  // Lasts four steps at pitch 1; the clip below lasts two.
  std::shared_ptr<AudioClip> oneSecond = AudioClip::Create("Click", 1.0f);
  std::shared_ptr<AudioClip> halfSecond = AudioClip::Create("Close", 0.5f);
};

TEST_F(AudioSourceTest, OneShotSoundsForItsLengthOfGameTime) {
  AudioSource& source = MakeSource();
  source.PlayOneShot(oneSecond, 0.5f);
  ASSERT_TRUE(source.isPlaying());
  ASSERT_EQ(source.oneShots().size(), 1u);
  EXPECT_EQ(source.oneShots()[0].clip, oneSecond);
  EXPECT_FLOAT_EQ(source.oneShots()[0].volumeScale, 0.5f);

  // Three steps reach 0.75 s, and the fourth reaches the clip's full second and removes the
  // one-shot from the list.
  stepper.Step(3);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_DOUBLE_EQ(source.oneShots()[0].time, 0.75);
  stepper.Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.oneShots().empty());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEachEndsOnItsOwn) {
  AudioSource& source = MakeSource();
  source.PlayOneShot(oneSecond);
  stepper.Step();
  // Starts at 0.25 s, so it ends at 0.75 s, one step before the long one.
  source.PlayOneShot(halfSecond);
  EXPECT_EQ(source.oneShots().size(), 2u);
  stepper.Step(2);  // the half-second shot ends with 0.75 s of the long one gone
  ASSERT_EQ(source.oneShots().size(), 1u);
  EXPECT_EQ(source.oneShots()[0].clip, oneSecond);
  stepper.Step();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TimeScaleZeroHoldsEverySound) {
  AudioSource& source = MakeSource();
  source.clip = oneSecond;
  source.Play();
  source.PlayOneShot(halfSecond);
  stepper.Step();
  Time::SetTimeScale(0.0f);
  // Forty frames are 10 s of unscaled time, far longer than either clip, so any progress while
  // stopped would end them.
  stepper.Step(40);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.oneShots().size(), 1u);
  EXPECT_FLOAT_EQ(source.time(), 0.25f);

  Time::SetTimeScale(1.0f);
  // The half-second shot had 0.25 s left and ends in this step; the clip is then at 0.5 s and
  // needs two more.
  stepper.Step();
  EXPECT_TRUE(source.oneShots().empty());
  EXPECT_TRUE(source.isPlaying());
  stepper.Step(2);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchScalesHowLongAClipSounds) {
  struct Case {
    float pitch;
    int framesToEnd;
  };
  // A clip lasts its length divided by the pitch: at pitch 2 the second takes 0.5 s, or 2 frames,
  // and at 0.5 it takes 2 s, or 8 frames.
  for (const Case& c : {Case{1.0f, 4}, Case{2.0f, 2}, Case{0.5f, 8}}) {
    AudioSource& source = MakeSource();
    source.pitch = c.pitch;
    source.PlayOneShot(oneSecond);
    // Stops one frame short of the end, so both an early and a late finish would fail.
    stepper.Step(c.framesToEnd - 1);
    EXPECT_TRUE(source.isPlaying()) << "pitch " << c.pitch;
    stepper.Step();
    EXPECT_FALSE(source.isPlaying()) << "pitch " << c.pitch;
  }
}

TEST_F(AudioSourceTest, ClipPlaysToItsEndUnlessItLoops) {
  AudioSource& once = MakeSource();
  AudioSource& looping = MakeSource();
  once.clip = oneSecond;
  looping.clip = oneSecond;
  looping.loop = true;
  once.Play();
  looping.Play();
  // Five steps are 1.25 s. The single clip has ended and its time is back at 0, while the looping
  // one has wrapped round to 0.25.
  stepper.Step(5);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_FLOAT_EQ(once.time(), 0.0f);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_FLOAT_EQ(looping.time(), 0.25f);

  looping.Stop();
  EXPECT_FALSE(looping.isPlaying());
  EXPECT_FLOAT_EQ(looping.time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsAndPauseHoldsThePlace) {
  AudioSource& source = MakeSource();
  source.clip = oneSecond;
  source.Play();
  stepper.Step(2);
  // Play on a source that is already playing at 0.5 s goes back to the beginning.
  source.Play();
  EXPECT_FLOAT_EQ(source.time(), 0.0f);

  stepper.Step();
  source.Pause();
  // Ten frames would carry the clip past its end if the pause did not hold it at 0.25 s.
  stepper.Step(10);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.isPaused());
  EXPECT_FLOAT_EQ(source.time(), 0.25f);
  source.UnPause();
  // Goes on from 0.25 s, so two steps reach 0.75 and not 0.5.
  stepper.Step(2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_FLOAT_EQ(source.time(), 0.75f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
  AudioSource& held = MakeSource();
  AudioSource& free = MakeSource();
  free.ignoreListenerPause = true;
  held.PlayOneShot(oneSecond);
  free.PlayOneShot(oneSecond);
  AudioListener::SetPause(true);
  stepper.Step(4);
  // A source held by the listener still counts as playing, unlike one stopped by its own Pause().
  EXPECT_TRUE(held.isPlaying());
  EXPECT_FALSE(free.isPlaying());
  AudioListener::SetPause(false);
  // The held one-shot made no progress during the pause, so it still needs its full four frames.
  stepper.Step(4);
  EXPECT_FALSE(held.isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcePlaysNothingAndDisablingStopsIt) {
  AudioSource& source = MakeSource();
  source.clip = oneSecond;
  source.Play();
  source.PlayOneShot(halfSecond);
  // Disabling drops the clip and the one-shots alike, rather than holding them.
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(source.oneShots().empty());

  // Cleared so that the warnings below can come from the two refused calls alone.
  Debug::ClearLines();
  source.Play();
  source.PlayOneShot(halfSecond);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Debug::Contains("cannot play on a disabled audio source"));
  EXPECT_TRUE(Debug::Contains("cannot play a one-shot on a disabled audio source"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipAtEveryEnabling) {
  GameObject& go = GameObject::Create("Siren");
  // Inactive while it is set up, so the clip is already in place when the source is first enabled.
  go.SetActive(false);
  AudioSource& source = go.AddComponent<AudioSource>();
  source.clip = oneSecond;
  source.loop = true;
  go.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // playOnAwake was on by default above; with it off, the same activation leaves the source
  // silent.
  source.playOnAwake = false;
  go.SetActive(true);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, MissingClipsAreWarnedAbout) {
  AudioSource& source = MakeSource();
  source.Play();
  // A null clip is warned about and starts nothing.
  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Debug::Contains("no clip to play"));
  EXPECT_TRUE(Debug::Contains("PlayOneShot with no clip"));
}

// A fade stepped by a script: the volume follows, the sound keeps playing throughout.
class Fade : public Behaviour {
 public:
  // Must be set before the first Update, which uses it without a check.
  AudioSource* source = nullptr;
  float to = 0.0f;
  // Divides the elapsed time, so it must be above zero.
  float seconds = 1.0f;
  float from = 1.0f;
  float elapsed = 0.0f;

  void Update() override {
    elapsed += Time::deltaTime();
    // The ratio goes past 1 once the fade is over, and Lerp has to clamp it: after 1.5 s of a
    // one-second fade the volume stays at 0 instead of reaching -0.5.
    source->volume = Mathf::Lerp(from, to, elapsed / seconds);
  }
};

TEST_F(AudioSourceTest, VolumeFadesOverGameTime) {
  AudioSource& source = MakeSource();
  source.clip = oneSecond;
  // The test runs for 1.5 s, longer than the clip, so it has to loop to be still playing at the
  // end.
  source.loop = true;
  source.Play();
  Fade& fade = source.gameObject().AddComponent<Fade>();
  fade.source = &source;

  stepper.Step(2);
  EXPECT_FLOAT_EQ(source.volume, 0.5f);
  stepper.Step(2);
  EXPECT_FLOAT_EQ(source.volume, 0.0f);
  // Two steps beyond the end of the fade; silence at volume 0 is not the same as having stopped.
  stepper.Step(2);
  EXPECT_FLOAT_EQ(source.volume, 0.0f);
  EXPECT_TRUE(source.isPlaying());
}

TEST(AudioClipTest, BadLengthIsTakenAsZero) {
  testing::Stepper stepper;
  auto clip = AudioClip::Create("Broken", -3.0f);
  EXPECT_FLOAT_EQ(clip->length(), 0.0f);
  EXPECT_TRUE(Debug::Contains("AudioClip 'Broken'"));
  // Samples are length times frequency: 2 s at 8000 gives 16000 for the one channel.
  EXPECT_EQ(AudioClip::Create("Tone", 2.0f, 8000, 1)->samples(), 16000);
}

}  // namespace
}  // namespace engine
