/*
 * Supplies tag texts as compile-time constants, so callers need no instance and no setup. Where a
 * constant is handed to a check such as TagComponent::IsTag it becomes a std::string and is
 * compared by content, so its text has to match the tag's name letter for letter.
 */
#pragma once

namespace Mirthwood::Essentials::TagSystem {

// The tag names the trigger scripts test; each value is its own name.
struct AllTags {
  static constexpr const char* Failed = "Failed";
  static constexpr const char* Win = "Win";
  static constexpr const char* Wood = "Wood";
  static constexpr const char* WoodDrop = "WoodDrop";
  static constexpr const char* CraneActivity = "CraneActivity";
  static constexpr const char* CameraChange = "CameraChange";
  // The lower-case start is part of the value: "VfxFountain" would not compare equal.
  static constexpr const char* vfxFountain = "vfxFountain";
  // The underscore counts too, here and below.
  static constexpr const char* Traffic_Light = "Traffic_Light";
  static constexpr const char* CharacterAI = "CharacterAI";
  static constexpr const char* Arrow_Sign = "Arrow_Sign";
  static constexpr const char* GravityApply = "GravityApply";
  static constexpr const char* ZebraCrossing = "ZebraCrossing";
  static constexpr const char* Forklift_Drop = "Forklift_Drop";
  static constexpr const char* Forklift_Pick = "Forklift_Pick";
  static constexpr const char* FireVFX = "FireVFX";
  static constexpr const char* WaterVFX = "WaterVFX";
  static constexpr const char* Water = "Water";
  static constexpr const char* AnimationPlay = "AnimationPlay";
  static constexpr const char* Truck = "Truck";
  static constexpr const char* TimeLevel_Location = "TimeLevel_Location";
};

}  // namespace Mirthwood::Essentials::TagSystem
