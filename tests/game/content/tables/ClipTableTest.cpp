/*
 * Guards the strings that tie code to content: the tag and clip constants are compared with
 * literals written out here, and the clip names are then matched against the clip table. The test
 * first counts the table's rows by name, then walks the list of names, and last compares the
 * totals, so that missing, doubled and surplus rows each make it fail. A new clip therefore needs
 * both a table row and an entry in the list.
 */
#include "content/tables/ClipTable.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::TagSystem::AllTags;

// A Tag is checked for its spelling only; a Clip must also have its row in the clip table.
enum class Kind { Tag, Clip };

// Pairs the value the code passes with the spelling expected of it. The literal is typed out
// rather than taken from the constant, as otherwise a changed constant would agree with itself.
struct Name {
  Kind kind;
  std::string constant;
  std::string literal;
};

void PrintTo(const Name& n, std::ostream* os) {
  *os << (n.kind == Kind::Tag ? "tag " : "clip ") << n.literal;
}

// Every name the triggers and the audio calls pass, as the scenes and the clip table spell it.
const std::vector<Name>& Names() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  // "Win" and "Truck" stand here twice on purpose, once as a tag and once as a clip; within the
  // clips each literal must be unique, or the final count no longer matches.
  static const std::vector<Name> names = {
      {Kind::Tag, AllTags::Failed, "Failed"},
      {Kind::Tag, AllTags::Win, "Win"},
      {Kind::Tag, AllTags::Wood, "Wood"},
      {Kind::Tag, AllTags::WoodDrop, "WoodDrop"},
      {Kind::Tag, AllTags::CraneActivity, "CraneActivity"},
      {Kind::Tag, AllTags::CameraChange, "CameraChange"},
      {Kind::Tag, AllTags::vfxFountain, "vfxFountain"},
      {Kind::Tag, AllTags::Traffic_Light, "Traffic_Light"},
      {Kind::Tag, AllTags::CharacterAI, "CharacterAI"},
      {Kind::Tag, AllTags::Arrow_Sign, "Arrow_Sign"},
      {Kind::Tag, AllTags::GravityApply, "GravityApply"},
      {Kind::Tag, AllTags::ZebraCrossing, "ZebraCrossing"},
      {Kind::Tag, AllTags::Forklift_Drop, "Forklift_Drop"},
      {Kind::Tag, AllTags::Forklift_Pick, "Forklift_Pick"},
      {Kind::Tag, AllTags::FireVFX, "FireVFX"},
      {Kind::Tag, AllTags::WaterVFX, "WaterVFX"},
      {Kind::Tag, AllTags::Water, "Water"},
      {Kind::Tag, AllTags::AnimationPlay, "AnimationPlay"},
      {Kind::Tag, AllTags::Truck, "Truck"},
      {Kind::Tag, AllTags::TimeLevel_Location, "TimeLevel_Location"},
      {Kind::Clip, AUDIO::LOSE, "Lose"},
      {Kind::Clip, AUDIO::WIN, "Win"},
      {Kind::Clip, AUDIO::CLICK, "Click"},
      {Kind::Clip, AUDIO::TRAIN, "Train"},
      {Kind::Clip, AUDIO::ENGINE_START, "Engine_Start"},
      {Kind::Clip, AUDIO::CRANEPIC_WOOD, "CranePic_Wood"},
      {Kind::Clip, AUDIO::CRANEMOVE, "CraneMove"},
      {Kind::Clip, AUDIO::ENGINE_STOP, "Engine_Stop"},
      {Kind::Clip, AUDIO::ENGINE_LOOP, "Engine_Loop"},
      {Kind::Clip, AUDIO::ENGINE_IDLE, "Engine_Idle"},
      {Kind::Clip, AUDIO::QUARDBIKE, "QuardBike"},
      {Kind::Clip, AUDIO::GEARSHIFT, "GearShift"},
      {Kind::Clip, AUDIO::MONEYLOOP, "MoneyLoop"},
      {Kind::Clip, AUDIO::CLOSE, "Close"},
      {Kind::Clip, AUDIO::ITEM_BUY, "Item_Buy"},
      {Kind::Clip, AUDIO::FILLUP_1, "FillUp_1"},
      {Kind::Clip, AUDIO::FILLUP_2, "FillUp_2"},
      {Kind::Clip, AUDIO::FILLUP_3, "FillUp_3"},
      {Kind::Clip, AUDIO::BOXOPEN, "BoxOpen"},
      {Kind::Clip, AUDIO::POLICECAR, "PoliceCar"},
      {Kind::Clip, AUDIO::TRUCK, "Truck"},
      {Kind::Clip, AUDIO::FIRETRUCK, "FireTruck"},
      {Kind::Clip, AUDIO::CRASH, "Crash"},
      {Kind::Clip, AUDIO::TRUCK_LOOP, "TruckLoop"},
      {Kind::Clip, AUDIO::QUARBIKE_IDLE, "QuardBike_Idle"},
      {Kind::Clip, AUDIO::QUARBIKE_LOOP, "QuardBike_Loop"},
      {Kind::Clip, AUDIO::PHOTO_CAPTURE, "Photo_Capture"},
      {Kind::Clip, AUDIO::WOOD_DROP, "Wood_Drop"},
      {Kind::Clip, AUDIO::DIE, "Die"},
      {Kind::Clip, AUDIO::FIRETRUCK_SRN, "FireTruckSRN"},
  };
  return names;
}

// Each constant holds its literal, and the clip table has exactly one row for every clip name
// with a clip to play, and no row for a name nobody plays.
TEST(ClipTableTest, EveryTagAndClipNameMatchesItsLiteralAndTheTable) {
  std::map<std::string, int> rows;
  for (const auto& row : content::ClipTable()) {
    ++rows[row.Name];
    EXPECT_TRUE(row.Clip && row.Clip->length() > 0.0f) << row.Name << " has nothing to play";
  }
  int clips = 0;
  for (const Name& name : Names()) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_EQ(name.constant, name.literal);
    if (name.kind == Kind::Tag) continue;
    ++clips;
    // Indexing the map adds a missing name with a count of 0, so an absent row reads 0 and a
    // doubled one 2, and both fail here.
    EXPECT_EQ(rows[name.literal], 1) << "rows in the clip table";
  }
  // After the loop each clip name is a key of the map, found or just added, so the size exceeds
  // the number of clips only by rows whose names are not in the list.
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(clips)) << "a row nobody plays";
}

}  // namespace
