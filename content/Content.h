#pragma once

// The game's authored data, as the editor would hold it: scenes, level scenes, templates and
// tables, all registered by name. Call RegisterAll() once before the first scene load (the app
// and the tests do); calling it again only registers the same builders again.
//
// Layout:
//   scenes/Services      BuildServices(): the persistent "Services" object (FirebaseManager with
//                        the remote defaults, ConnectionDetector, the ad toolkit, AdsManager with
//                        its overlay "AdLoading" and the music source, Session,
//                        AudioMixerManager), kept across loads; the app builds it once, before
//                        "Splash".
//   scenes/Splash        "Splash", the app's first scene: "Splash" (Splash), "Music", the
//                        "Canvas" with the "Logo", the hidden "LoadingPanel" (progress bar
//                        and label) and the "PrivacyPanel" (PrivacyPolicyBTN, AcceptBTN); and
//                        the persistent "DebugController" (DebugManager, and its overlay with
//                        the hidden touch area "DebugTouchArea").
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
//                          TimerModeFailedPanel/NoThanksBTN, UICamera, and over the menu
//                          MenuMain/SettingPanel (Settings: MusicBTN, SfxBTN, HapticBTN with
//                          their Off/On looks, SettingCloseBTN), opened by SettingBTN; "Main
//                          Camera" also hides the scenery layer near it (CameraMeshToggle), and
//                          "CM vcam" carries the touch camera (CameraMouseRotation); the
//                          "ShopCanvas": ShopPanel (CategoryBTN0-3 with their markers,
//                          SteeringPage, ShifterPage, LeftItemPage, RightItemPage with
//                          "<Kind>Item<ID>" and
//                          "<Kind>Buy<ID>" or "<Kind>Ad<ID>", QuadBikeLock0-1, ShopCashText,
//                          ShopBackBTN, InteriorBTN) and InteriorPanel/InteriorBackBTN.
//   levels/LevelScene    "lvl1".."lvl4", "lvl6" and "timer_lvl1".."timer_lvl3", each around
//                        the origin where the vehicle starts facing +z: a flat "Ground"
//                        with failure triggers along its edges, "LevelReference"
//                        (GetLevelReference: camera offsets, hint lines and the target
//                        chain), the targets as markers ("Target1".., "TimerTarget1"..) and
//                        the hazards off the road. Main
//                        levels: a TargetChange zone under each target but the last, a Win zone
//                        under the last; only the current target shows. Challenge levels: every
//                        target but the last is a "TimeLevel_Location" checkpoint, the last has
//                        the Win zone, and the "StartGate" banner starts the Timer when it is
//                        up (1 s after the load). Main levels also have two "RoadSign"s on
//                        the scenery layer beside the first stretch; lvl2 has the river's
//                        sound zone ("RiverSound"), lvl4 the building site's
//                        ("ConstructionSiteSound"), lvl3 a "ChaseCamera" (DamiCamera).
//   levels/CraneLevel    "lvl7": the road to the crane's zone, the crane (turning top, line,
//                        hook with its claws and lamp), four wood pieces on a pile, the wood
//                        truck with its load bed and drop area, the crane's drag handle
//                        ("CraneDashBoard"/"CraneHandle", seated in the car's cockpit when the
//                        crane starts) and the crane's own camera. lvl6 is a plain drive.
//   levels/ForkLiftLevel "lvl5", the fork-lift level (BuildForkLiftLevel): the load under
//                        "Target1" (a ForkLift zone), the "Truck" that drives in during the
//                        intro cut-scene with the walking "Worker", the "CutSceneCamera", the
//                        "SkipBTN" and "PickUpIndicator" on the "ForkLiftCanvas", and the
//                        hidden "DropPlace" by "Target2" behind the "StopCollider".
//   levels/PassengerLevel "lvl8": the pickup under "Target1" by the "BusShelter", three
//                        "Passenger"s behind the "KerbRail", and the drop under "Target2" by the
//                        "Station".
//   levels/AmbulanceLevel "lvl11": the pickup under "Target1" at the "WreckedCar", three
//                        "Patient"s, the "Stretcher" and "WarningCone"s, the hidden
//                        "AmbulanceCamera", and the drop under "Target2" by the "Hospital" with
//                        its hidden "HospitalBeacon".
//   levels/FireTruckLevel "lvl12": the road to the fire zone ("Target2", a FireTruckActivity
//                        zone), three "Fire"s (FireVFX-tagged trigger volumes before their
//                        sheds), "FireTruckActivity", and its hidden "FireTruckActivityCamera"
//                        (a virtual camera with its end orbit round "FireCentre") carrying the
//                        "WaterHandleDashBoard" with the "FireTruckHandle" (HandleRotate,
//                        arrow).
//   levels/ZebraCrossingLevel "lvl10": the stop line ("ZebraCrossing"), the stripes, the
//                        "CrossingSignal" with its "RedLight" and "GreenLight", three crossing
//                        walkers waiting on the pavements and two bystanders.
//   levels/QuadBikeLevel "lvl13", the quad bike's (BuildQuadBikeLevel): "Target1", the
//                        "WagonRamp" between its "DockRail"s up to the "Train"'s wagon
//                        "TrainDuba" with "Target2" (the TrainActivity zone) on its bed, the
//                        "River" and the "TrainSigns";
//                        "QuardBikeActivity" (with QuadBikeFitting, which hands it the bike's
//                        parts) holds the train's departure tween.
//   levels/ScrollingProps props whose texture moves (tex_offset01): the conveyor ("Conveyor"
//                        in lvl5), rivers, arrow signs.
//   levels/LevelBlocks   the blocks the levels are made of (markers, zones, tagged triggers...).
//   levels/WalkerBlocks  walkers on their paths with their look-ahead triggers, standing figures;
//                        lvl2, lvl4 and timer_lvl1 have two walkers each on the verges.
//   levels/LevelParts    lvl1's decoration by memory tier, in Resources under
//                        "LevelParts0-2/lvl1_tier0-2", "LevelParts2-4/lvl1_tier2-4" and
//                        "LevelParts/lvl1_tier".
//   templates/CockpitItems the dashboard's 3-D items, one per shop catalogue entry.
//   templates/Passengers people waiting to be picked up.
//   templates/Vehicles   the main levels' car ("Car") and the challenge jeep ("Jeep", two colours),
//                        level 5's fork lift and level 11's ambulance, also in Resources under
//                        "Vehicles/Car", "Vehicles/Jeep", "Vehicles/ForkLift" and
//                        "Vehicles/Ambulance"; each has a
//                        "Cockpit" (GuidePath with SteeringUpdate, PushBTNHousing/PushBTN).
//                        Level 6's police car ("Vehicles/PoliceCar") and level 12's fire truck
//                        ("Vehicles/FireTruck") carry "SirenLights"; the fire truck also the
//                        roof's "WaterCannon" with its "WaterJet".
//                        The quad bike ("Vehicles/QuadBike") has "Cockpit/Handlebar",
//                        "RightPress" and "LeftPress" in place of a steering wheel.
//   scenes/TutorialHints the tutorial's HUD objects: TutorialHints (SteeringHint, the level 1
//                        and 2 hands), ThirdLevelTutorial with ThirdLevelTutorialBTN, and the
//                        DialogueBubble with its DialogueText.
//   tables/              ClipTable, RemoteDefaults, SteeringLayout (the wheel's per-level layout),
//                        ShopCatalogue (the steering, shifter, left and right item catalogues).
namespace content {

inline constexpr int kMainLevels = 13;
// The main levels built around an activity (levels/<Name>Level); level 5 is the fork lift's
// (levels/ForkLiftLevel). Every other main level is a road of levels/LevelScene.
inline constexpr int kCraneLevel = 7;
inline constexpr int kPassengerLevel = 8;
inline constexpr int kZooLevel = 9;
inline constexpr int kZebraCrossingLevel = 10;
inline constexpr int kAmbulanceLevel = 11;
inline constexpr int kFireTruckLevel = 12;
inline constexpr int kQuadBikeLevel = 13;
// A road level driven in the police car, so its siren is met on the way.
inline constexpr int kPoliceCarLevel = 6;
inline constexpr int kChallengeLevels = 3;
// The layer of roadside scenery, which the cockpit camera hides when it comes close.
inline constexpr int kSceneryLayer = 8;
// The layer of the cockpit camera's hiding volume: it meets scenery only, so the car, the road
// and the cockpit's own parts inside it cost the physics nothing.
inline constexpr int kCameraVolumeLayer = 9;
// The layer of the cockpit's 3-D controls (push button, handles): pressed by a finger's ray,
// they meet no collider, so the car they ride in never collides with them.
inline constexpr int kCockpitLayer = 10;

void RegisterAll();

}  // namespace content
