#pragma once

// The game's authored data, as the editor would hold it: scenes, level scenes, templates and
// tables, all registered by name. Call RegisterAll() once before the first scene load (the app
// and the tests do); calling it again only registers the same builders again.
//
// Layout:
//   scenes/Services      BuildServices(): the persistent "Services" object (FirebaseManager with
//                        the remote defaults, ConnectionDetector, AdsManager, Session), kept
//                        across loads; the app builds it once, before "GamePlay".
//   scenes/GamePlay      "GamePlay": the root "Refrence" (Refrence, GameManager, UIManager,
//                        GameAction, Timer, CameraHandle), "Main Camera" (Camera, Brain),
//                        "CM vcam" (VirtualCamera, FollowOffset, Composer, CameraOrbit),
//                        "AudioManager" (clip table, one source per role), "Shop", "Tutorial",
//                        "DashBoard", "PathLights", "Directional Light" and the "Canvas":
//                          HUD/SteeringPanel/SteeringWheel (SteeringWheelC) and .../SwitchGearBTN,
//                          HUD/LevelText, HUD/TimerPanel/TimerText, HUD/Arrow, HUD/RestartBTN,
//                          HUD/CashPanel (coin text, CashAnim coins), HUD/HealthBar (three hearts),
//                          HUD/MenuBTN, HUD/RewardBox (fill bar, percentage),
//                          MenuMain/GamesPanel (TarnwickBTN, ChallengeBTN with LockModeIMG),
//                          MenuMain/MenuPanel (settings, shop, coin text), CongratsPanel (the two
//                          offers and their claim buttons), WinPanel/NextBTN, FailPanel/RetryBTN,
//                          TimerModeFailedPanel/NoThanksBTN, UICamera.
//   levels/LevelScene    "lvl1".."lvl3" and "timer_lvl1".."timer_lvl2": a flat "Ground" around the
//                        origin and "LevelReference" (GetLevelReference: targets, camera offsets,
//                        hint lines).
//   templates/Vehicles   the main levels' car ("Car") and the challenge jeep ("Jeep", two colours),
//                        also in Resources under "Vehicles/Car" and "Vehicles/Jeep".
//   tables/              ClipTable, RemoteDefaults, SteeringLayout (the wheel's per-level layout),
//                        ShopCatalogue (the steering and left-dashboard catalogues).
namespace content {

inline constexpr int kMainLevels = 3;
inline constexpr int kChallengeLevels = 2;

void RegisterAll();

}  // namespace content
