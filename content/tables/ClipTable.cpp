/*
 * Builds the rows of the audio manager's clip table, pairing a name from AUDIO with a clip of a
 * given length and an optional vibration. BuildAudio assigns the finished list to the manager.
 */
#include "content/tables/ClipTable.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"

namespace content {
namespace {

using Row = Mirthwood::Essentials::Audio::AudioManager::Audio_Clip;

// The braces fill the row in the order name, haptic flag, haptic milliseconds, clip. Giving only a
// name and a length leaves vibration off; to turn it on, pass both the flag and a duration, as WIN
// does with 3.1 seconds of sound and 120 milliseconds of vibration.
Row Clip(const std::string& name, float seconds, bool haptic = false, int64_t hapticMs = 0) {
  return {name, haptic, hapticMs, engine::AudioClip::Create(name, seconds)};
}

}  // namespace

// A new name in AUDIO needs a row here too, under the same constant, or the table has no clip for
// it.
std::vector<Row> ClipTable() {
  using Mirthwood::Essentials::Audio::AUDIO;
  // Taps for the buttons and the purchase, a longer buzz for the hard moments; loops are long
  // enough to repeat without a seam being heard.
  return {
      Clip(AUDIO::LOSE, 2.4f, true, 300),
      Clip(AUDIO::WIN, 3.1f, true, 120),
      Clip(AUDIO::CLICK, 0.15f, true, 20),
      Clip(AUDIO::TRAIN, 6.5f),
      Clip(AUDIO::ENGINE_START, 1.6f, true, 60),
      Clip(AUDIO::CRANEPIC_WOOD, 0.9f, true, 40),
      Clip(AUDIO::CRANEMOVE, 2.0f),
      Clip(AUDIO::ENGINE_STOP, 1.2f),
      Clip(AUDIO::ENGINE_LOOP, 4.0f),
      Clip(AUDIO::ENGINE_IDLE, 3.0f),
      Clip(AUDIO::QUARDBIKE, 1.4f),
      Clip(AUDIO::GEARSHIFT, 0.4f, true, 30),
      Clip(AUDIO::MONEYLOOP, 1.0f),
      Clip(AUDIO::CLOSE, 0.2f, true, 20),
      Clip(AUDIO::ITEM_BUY, 0.8f, true, 50),
      Clip(AUDIO::FILLUP_1, 0.7f, true, 30),
      Clip(AUDIO::FILLUP_2, 0.7f, true, 30),
      Clip(AUDIO::FILLUP_3, 0.9f, true, 40),
      Clip(AUDIO::BOXOPEN, 1.5f, true, 80),
      Clip(AUDIO::POLICECAR, 4.5f),
      Clip(AUDIO::TRUCK, 2.2f),
      Clip(AUDIO::FIRETRUCK, 2.5f),
      Clip(AUDIO::CRASH, 1.1f, true, 250),
      Clip(AUDIO::TRUCK_LOOP, 4.0f),
      Clip(AUDIO::QUARBIKE_IDLE, 3.0f),
      Clip(AUDIO::QUARBIKE_LOOP, 4.0f),
      Clip(AUDIO::PHOTO_CAPTURE, 0.5f, true, 40),
      Clip(AUDIO::WOOD_DROP, 0.8f, true, 60),
      Clip(AUDIO::DIE, 1.8f, true, 300),
      Clip(AUDIO::FIRETRUCK_SRN, 5.0f),
  };
}

}  // namespace content
