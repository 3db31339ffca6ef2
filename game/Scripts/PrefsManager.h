/*
 * Key strings for the preference store, shared so that code reading and writing a value cannot
 * drift apart in spelling.
 */
#pragma once

// The preference keys that several parts of the game share.
struct PrefsManager {
  // Changing a string here leaves values already saved under the old key unread.
  static constexpr const char* TOTALCASH = "TotalCash";
  static constexpr const char* CLASSIC_LEVEL = "ClassicLevel";
  static constexpr const char* TIMER_LEVEL = "TimerLevel";
  static constexpr const char* UNLOCKCHALLENGE_MODE = "UnlockChallengeMode";
  static constexpr const char* FIRSTLEVEL_DONE = "FirstLevel_Done";
  static constexpr const char* SECONDLEVEL_DONE = "SecondLevel_Done";
  static constexpr const char* THIRDLEVEL_DONE = "ThirdLevel_Done";
  static constexpr const char* PRIVACYACCEPT = "PrivacyAccept";
};
