/*
 * Gives the sound effects' clip names as shared constants, so that callers do not spell out
 * strings. The lookup in AudioManager compares the text exactly, with case and underscores, and an
 * unmatched name stays silent without a warning. Renaming a constant is therefore harmless to the
 * lookup, but changing its text means changing the table row too.
 */
#pragma once

#include <string>

namespace Mirthwood::Essentials::Audio {

// The clip names every subsystem passes to AudioManager::Manager. The field names and the
// values differ in places; the values are what the clip table's Name column must match.
class AUDIO {
 public:
  static inline const std::string LOSE = "Lose";
  static inline const std::string WIN = "Win";
  static inline const std::string CLICK = "Click";
  static inline const std::string TRAIN = "Train";
  // StartSoundVehicle plays this two seconds after it is called; the idle sound follows one second
  // later.
  static inline const std::string ENGINE_START = "Engine_Start";
  static inline const std::string CRANEPIC_WOOD = "CranePic_Wood";
  static inline const std::string CRANEMOVE = "CraneMove";
  static inline const std::string ENGINE_STOP = "Engine_Stop";
  static inline const std::string ENGINE_LOOP = "Engine_Loop";
  static inline const std::string ENGINE_IDLE = "Engine_Idle";
  static inline const std::string QUARDBIKE = "QuardBike";
  static inline const std::string GEARSHIFT = "GearShift";
  static inline const std::string MONEYLOOP = "MoneyLoop";
  static inline const std::string CLOSE = "Close";
  static inline const std::string ITEM_BUY = "Item_Buy";
  static inline const std::string FILLUP_1 = "FillUp_1";
  static inline const std::string FILLUP_2 = "FillUp_2";
  static inline const std::string FILLUP_3 = "FillUp_3";
  static inline const std::string BOXOPEN = "BoxOpen";
  // Goes to the siren source at volume 0.2 when the current vehicle is a police car.
  static inline const std::string POLICECAR = "PoliceCar";
  static inline const std::string TRUCK = "Truck";
  static inline const std::string FIRETRUCK = "FireTruck";
  static inline const std::string CRASH = "Crash";
  // The text has no underscore, unlike Engine_Loop.
  static inline const std::string TRUCK_LOOP = "TruckLoop";
  static inline const std::string QUARBIKE_IDLE = "QuardBike_Idle";
  static inline const std::string QUARBIKE_LOOP = "QuardBike_Loop";
  static inline const std::string PHOTO_CAPTURE = "Photo_Capture";
  static inline const std::string WOOD_DROP = "Wood_Drop";
  static inline const std::string DIE = "Die";
  // Shares the siren source with POLICECAR, at volume 0.5.
  static inline const std::string FIRETRUCK_SRN = "FireTruckSRN";
};

}  // namespace Mirthwood::Essentials::Audio
