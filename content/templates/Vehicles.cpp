/*
 * Assembles the player's vehicles in code and wraps each one in a template that builds it on
 * demand. One common builder makes the body, wheels, camera and path points and cockpit from a
 * table of sizes; the special vehicles then add their own parts to the result. The reference sheet
 * on the root ties it together: each builder stores there the parts that game scripts need, so a
 * part has to exist before it is entered. The special templates rely on the common builder for
 * that sheet and for the child named "Cockpit".
 */
#include "content/templates/Vehicles.h"

#include "content/Content.h"
#include "content/levels/ForkLiftLevel.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/CarFlipDetector.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/SteeringUpdate.h"
#include "game/props/PoliceSRN.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/bezier/BezierPath.h"
#include "packages/bezier/PathCreator.h"
#include "packages/vehicle/CenterOfMass.h"
#include "packages/vehicle/WheelController.h"

namespace content {

namespace {

// The measures that differ between vehicles, in the root's local space, whose origin is on the
// ground under the middle. The templates fill it with designated initialisers, which must follow
// the order of these fields.
struct VehicleShape {
  std::string name;
  float mass;
  engine::Vector3 bodyCenter;
  engine::Vector3 bodySize;
  // The front right wheel's mount; the others mirror it.
  engine::Vector3 wheelMount;
  float wheelRadius;
  engine::Color color;
};

// An empty marker object, placed relative to its parent so it moves along with it. It returns the
// transform because that is what most of the sheet's fields and the hinges need.
engine::Transform& Point(const std::string& name, engine::GameObject& parent,
                         engine::Vector3 localPosition) {
  auto& point = engine::GameObject::Create(name, &parent.transform());
  point.transform().SetLocalPosition(localPosition);
  return point.transform();
}

// The guide path ahead of the vehicle, bent by the on-screen wheel: one segment from just past
// the bonnet to 12 m ahead, a hand above the road.
void BuildGuidePath(engine::GameObject& cockpit) {
  auto& path = engine::GameObject::Create("GuidePath", &cockpit.transform());
  auto& creator = path.AddComponent<bezier::PathCreator>();
  // The points are in the cockpit's space. The car's body ends at z = 2.1, so its path begins 0.4
  // m in front of it.
  creator.SetBezierPath(std::make_shared<bezier::BezierPath>(
      bezier::BezierPath::StraightThrough({{0.0f, 0.05f, 2.5f}, {0.0f, 0.05f, 12.0f}})));
  auto& guide = path.AddComponent<SteeringUpdate>();
  guide.pathComponent = &creator;
  // The wheel is read once, here, so the on-screen wheel must have set its instance before the
  // vehicle is built.
  guide.steeringWheel = SteeringWheelC::Instance;
}

// The push button, low on the dashboard just right of the driver's view. Its housing scales
// the button's travel (0.21 up to its rest) down to a few centimetres. It is a trigger on a
// kinematic body of its own, on the cockpit's layer, so a ray from the camera presses it while
// it neither pushes the car nor reaches the car's own trigger handling.
void BuildPushButton(engine::GameObject& cockpit) {
  auto& housing = engine::GameObject::Create("PushBTNHousing", &cockpit.transform());
  housing.transform().SetLocalPosition({0.1f, 1.11f, 0.8f});
  // At this scale the button rests 0.2107608 * 0.2 = 0.042 m above the housing, and its 0.5 x 0.25
  // x 0.5 box becomes 0.1 x 0.05 x 0.1 m. A change of scale therefore alters both the travel and
  // the area that can be pressed.
  housing.transform().SetLocalScale({0.2f, 0.2f, 0.2f});
  auto& button = engine::GameObject::Create("PushBTN", &housing.transform());
  button.SetLayer(kCockpitLayer);
  button.transform().SetLocalPosition({0.0f, 0.2107608f, 0.0f});
  auto& body = button.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  auto& collider = button.AddComponent<engine::BoxCollider>();
  collider.SetIsTrigger(true);
  collider.SetSize({0.5f, 0.25f, 0.5f});
  auto& mesh = button.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.5f});
  mesh.sharedMaterial = engine::Material::Create("PushButton", {0.9f, 0.2f, 0.1f, 1.0f});
  button.AddComponent<PushBTN>();
}

// The visitors on the back seat, hidden until they have boarded.
void SeatVisitors(engine::GameObject& root, SetReferenceCarGameObject& sheet) {
  // Both arrays are read with the same index, so they must be equally long: the first visitor sits
  // on the left in blue, the second on the right in pink.
  const engine::Color shirts[] = {{0.2f, 0.4f, 0.9f, 1.0f}, {0.9f, 0.4f, 0.6f, 1.0f}};
  const float sides[] = {-0.45f, 0.45f};
  for (int i = 0; i < 2; ++i) {
    const std::string name = "SeatedVisitor" + std::to_string(i + 1);
    engine::Transform& figure = Point(name, root, {sides[i], 1.45f, -0.9f});
    auto& mesh = figure.gameObject().AddComponent<engine::MeshRenderer>();
    mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 0.35f});
    mesh.sharedMaterial = engine::Material::Create(name + "Shirt", shirts[i]);
    figure.gameObject().SetActive(false);
    // The sheet lists the visitors in seat order, left then right, and keeps them although they
    // are switched off.
    sheet.vehicleCharacters.emplace_back(&figure.gameObject());
  }
}

// A fork button on its own kinematic trigger, like the push button, so a press neither pushes
// the vehicle nor reaches its trigger handling.
void BuildForkButton(engine::GameObject& cockpit, const std::string& name, float x,
                     ForkLiftUpDown::ButtonType type, engine::Color color) {
  auto& button = engine::GameObject::Create(name, &cockpit.transform());
  // The buttons share height and depth with the push button's housing and differ in x only. At 0.1
  // m wide, centres at -0.15 and -0.3 leave a gap of 0.05 m between them.
  button.transform().SetLocalPosition({x, 1.11f, 0.8f});
  auto& body = button.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  body.SetUseGravity(false);
  // This is the real size, as there is no scaled housing here; it matches the push button's size
  // after scaling.
  constexpr engine::Vector3 kSize{0.1f, 0.05f, 0.1f};
  auto& collider = button.AddComponent<engine::BoxCollider>();
  collider.SetIsTrigger(true);
  collider.SetSize(kSize);
  auto& mesh = button.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, kSize);
  mesh.sharedMaterial = engine::Material::Create(name, color);
  button.AddComponent<ForkLiftUpDown>().buttonType = type;
}

// The fork at its lowest height in front of the body; the load rides on its seat.
void BuildFork(engine::GameObject& root, SetReferenceCarGameObject& sheet) {
  // The fork's origin is its rear edge: the drawn blade is centred 0.5 m ahead and 1 m long, so it
  // reaches from z = 2.4 to 3.4 on the vehicle.
  auto& fork = engine::GameObject::Create("Fork", &root.transform());
  fork.transform().SetLocalPosition({0.0f, 1.12f, 2.4f});
  auto& mesh = fork.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.5f}, {1.2f, 0.08f, 1.0f});
  mesh.sharedMaterial = engine::Material::Create("Fork", {0.2f, 0.2f, 0.2f, 1.0f});
  // Being a child of the fork, the seat rises and sinks with it. It is not entered on the sheet,
  // so its name is what identifies it.
  Point("LoadSeat", fork, {0.0f, 0.5f, 0.6f});
  sheet.forkLiftUpDown_Part = &fork.transform();
}

// The ambulance's two rear doors, each on its hinge at a back corner and closing towards the
// middle, and the crew seated behind the driver's eye.
void BuildAmbulanceCabin(engine::GameObject& root, SetReferenceCarGameObject& sheet) {
  // These follow the ambulance's body, whose rear face is at z = -2.5: the doors stand 0.02 m
  // behind it, clear of the hull. If the body's size changes, both constants have to change with
  // it.
  constexpr float kRear = -2.52f;
  constexpr float kHalfWidth = 0.95f;
  const engine::Color door{0.9f, 0.9f, 0.92f, 1.0f};
  const struct {
    const char* name;
    float side;
  } doors[] = {{"RightDoor", 1.0f}, {"LeftDoor", -1.0f}};
  for (const auto& d : doors) {
    // The hinge is an empty point at the corner and the panel hangs off it, so turning the hinge
    // swings the door about its outer edge and not about its middle.
    engine::Transform& hinge = Point(d.name, root, {d.side * kHalfWidth, 0.0f, kRear});
    auto& panel = engine::GameObject::Create(std::string(d.name) + "Panel", &hinge);
    auto& mesh = panel.AddComponent<engine::MeshRenderer>();
    // The panel's centre lies half a door inwards of the hinge. For the right door that is -0.475
    // from x = 0.95, so the door covers 0.95 down to 0, where the left one meets it.
    mesh.localBounds =
        engine::Bounds({-d.side * kHalfWidth * 0.5f, 1.35f, 0.0f}, {kHalfWidth, 1.5f, 0.05f});
    mesh.sharedMaterial = engine::Material::Create(std::string(d.name) + "Paint", door);
    if (d.side > 0.0f)
      sheet.ambulance_RightDoor = &hinge;
    else
      sheet.ambulance_LeftDoor = &hinge;
  }
  const engine::Color crew{0.2f, 0.5f, 0.3f, 1.0f};
  const engine::Vector3 seats[] = {{0.5f, 1.4f, -0.8f}, {-0.5f, 1.4f, -1.4f}};
  int i = 0;
  for (const engine::Vector3& seat : seats) {
    // The counter goes up before use, so the names are "Crew1" and "Crew2". Unlike the zoo
    // visitors, the crew stay visible from the start.
    engine::Transform& figure = Point("Crew" + std::to_string(++i), root, seat);
    auto& mesh = figure.gameObject().AddComponent<engine::MeshRenderer>();
    mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.45f, 0.8f, 0.35f});
    mesh.sharedMaterial = engine::Material::Create("CrewUniform", crew);
    sheet.vehicleCharacters.emplace_back(&figure.gameObject());
  }
}

// The siren's lights on the roof. The siren sounds from the vehicle's start, so they show
// from the start too; the push button switches both.
void BuildSirenLights(engine::GameObject& root, SetReferenceCarGameObject& sheet, float roof) {
  // `roof` has to be the top of the body, its centre height plus half its size, because nothing
  // here works it out. The bar's box starts at that height and is 0.2 m tall, so it stands on the
  // roof and does not sink into it.
  auto& lights = engine::GameObject::Create("SirenLights", &root.transform());
  lights.transform().SetLocalPosition({0.0f, roof, 0.0f});
  auto& mesh = lights.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.1f, 0.0f}, {1.0f, 0.2f, 0.3f});
  mesh.sharedMaterial = engine::Material::Create("SirenLights", {0.2f, 0.3f, 1.0f, 1.0f});
  lights.AddComponent<PoliceSRN>();
  sheet.policeCarSRN = &lights;
}

// The water cannon on the fire truck's roof: the cannon turns to aim (the water handle's
// `WaterHandle`), the jet under it is the colliding water (`waterVFX`), off until the fire
// fight. Its particles pass the zone volumes and the camera's scenery volume.
void BuildWaterCannon(engine::GameObject& root, SetReferenceCarGameObject& sheet) {
  auto& cannon = engine::GameObject::Create("WaterCannon", &root.transform());
  // The fire truck's roof is at 1.9, so the cannon turns 0.3 m above it.
  cannon.transform().SetLocalPosition({0.0f, 2.2f, 1.2f});
  auto& barrel = cannon.AddComponent<engine::MeshRenderer>();
  barrel.localBounds = engine::Bounds({0.0f, 0.0f, 0.4f}, {0.2f, 0.2f, 0.8f});
  barrel.sharedMaterial = engine::Material::Create("WaterCannon", {0.7f, 0.7f, 0.7f, 1.0f});
  auto& nozzle = engine::GameObject::Create("WaterJet", &cannon.transform());
  // The jet leaves from the barrel's tip: the barrel is drawn from 0 to 0.8 along z. As the
  // cannon's child, the jet points wherever the cannon is turned.
  nozzle.transform().SetLocalPosition({0.0f, 0.0f, 0.8f});
  auto& jet = nozzle.AddComponent<engine::ParticleSystem>();
  // Speed times lifetime gives the reach, 24 * 1.8 = 43.2 m before gravity bends it. At 40 a
  // second some 72 particles are alive at once, well under the limit of 200, so the limit does not
  // thin the jet.
  jet.startSpeed = 24.0f;
  jet.startLifetime = 1.8f;
  jet.startSize = 0.3f;
  jet.rateOverTime = 40.0f;
  jet.maxParticles = 200;
  jet.coneAngle = 2.0f;
  jet.gravityModifier = 0.2f;
  jet.collision.enabled = true;
  jet.collision.collidesWithTriggers = true;
  // Triggers count as hits for the water, so the camera's volume must be left out or the jet would
  // end on it. The mask clears that one layer's bit and keeps the rest of the default layers.
  jet.collision.collidesWith = engine::Physics::DefaultRaycastLayers & ~(1 << kCameraVolumeLayer);
  // Only the jet is switched off; the cannon stays in view.
  nozzle.SetActive(false);
  sheet.waterVFX = &nozzle;
}

// Puts together what all vehicles share and returns the root at the default pose, for the caller
// to extend. The rigidbody, controller and sheet sit on the root while the collider is on the
// child "Body", so a hit reports the hull and the scripts are found on its parent. The centre of
// mass is 0.3 m under the body's centre, for the car at 0.95 - 0.3 = 0.65.
engine::GameObject& BuildVehicle(const VehicleShape& shape) {
  auto& root = engine::GameObject::Create(shape.name);
  root.SetTag("Player");
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetMass(shape.mass);

  auto& hull = engine::GameObject::Create("Body", &root.transform());
  // Triggers that look for the player see the hull's collider.
  hull.SetTag("Player");
  auto& collider = hull.AddComponent<engine::BoxCollider>();
  collider.SetCenter(shape.bodyCenter);
  collider.SetSize(shape.bodySize);
  auto& mesh = hull.AddComponent<engine::MeshRenderer>();
  // The same centre and size as the collider, so the drawn hull and the solid one agree.
  mesh.localBounds = engine::Bounds(shape.bodyCenter, shape.bodySize);
  mesh.sharedMaterial = engine::Material::Create(shape.name + "Paint", shape.color);

  // Low in the body, so the car does not tip in a tight turn; passengers climbing in rock it.
  root.AddComponent<vehicle::CenterOfMass>().centerOfMass = {0.0f, shape.bodyCenter.y - 0.3f, 0.0f};
  auto& controller = root.AddComponent<CarController>();
  auto& sheet = root.AddComponent<SetReferenceCarGameObject>();
  // Failure triggers, water, checkpoints and pedestrians reach the vehicle here.
  root.AddComponent<PlayerTrigger>();
  root.AddComponent<CarFlipDetector>();

  auto& wheelRoot = engine::GameObject::Create("Wheels", &root.transform());
  const engine::Vector3 m = shape.wheelMount;
  // One mount gives all four by changing signs: the car's (0.8, 0.55, 1.35) puts the rear left
  // wheel at (-0.8, 0.55, -1.35). The wheelbase is thus always centred on the root, 2.7 m for the
  // car.
  const struct {
    const char* name;
    engine::Vector3 mount;
    bool front;
  } wheels[] = {{"FrontLeft", {-m.x, m.y, m.z}, true},
                {"FrontRight", {m.x, m.y, m.z}, true},
                {"RearLeft", {-m.x, m.y, -m.z}, false},
                {"RearRight", {m.x, m.y, -m.z}, false}};
  for (const auto& w : wheels) {
    auto& mountObject = engine::GameObject::Create(w.name, &wheelRoot.transform());
    mountObject.transform().SetLocalPosition(w.mount);
    auto& wheel = mountObject.AddComponent<vehicle::WheelController>();
    wheel.radius = shape.wheelRadius;
    // Every wheel is driven; the front pair steers and the rear pair takes the handbrake. The
    // controller and the sheet receive the same wheels in the same order, front left, front right,
    // rear left, rear right, so an index means the same wheel in both.
    controller.wheels.push_back(
        {.power = true, .steer = w.front, .handbrake = !w.front, .wheel = &wheel});
    sheet.wheels.emplace_back(&wheel);
  }

  // The points come in pairs that mirror each other, so driving forward and in reverse look
  // equally far: 6 m for the path, 3 m for the camera. The proxy starts halfway between the two
  // camera points. The distances are the same for each vehicle, whatever its length.
  sheet.frontPathPoint = &Point("FrontPathPoint", root, {0.0f, 0.0f, 6.0f});
  sheet.reversePathPoint = &Point("ReversePathPoint", root, {0.0f, 0.0f, -6.0f});
  sheet.cameraFrontLook = &Point("CameraFrontLook", root, {0.0f, 1.2f, 3.0f});
  sheet.cameraReverseLook = &Point("CameraReverseLook", root, {0.0f, 1.2f, -3.0f});
  sheet.lookAtProxy = &Point("LookAtProxy", root, {0.0f, 1.2f, 0.0f});
  auto& confetti = engine::GameObject::Create("WinParticle", &root.transform());
  confetti.transform().SetLocalPosition({0.0f, 2.5f, 0.0f});
  auto& particles = confetti.AddComponent<engine::ParticleSystem>();
  // Neither starting by itself nor looping, the confetti waits for a script to play it and then
  // gives a single burst of 1.5 seconds.
  particles.playOnAwake = false;
  particles.looping = false;
  particles.duration = 1.5f;
  particles.startLifetime = 1.5f;
  sheet.winParticle = &particles;
  sheet.vehicleBodyCollider = &collider;
  sheet.jeepMesh = &mesh;
  // The name matters: the fork lift and the quad bike look this child up by it to add their
  // controls, and quietly go without them if it is not found.
  auto& cockpit = engine::GameObject::Create("Cockpit", &root.transform());
  BuildGuidePath(cockpit);
  BuildPushButton(cockpit);
  return root;
}

// The handlebar stands where a car's wheel would, leaning back at its rest pitch.
void BuildHandlebar(engine::GameObject& cockpit) {
  auto& bar = engine::GameObject::Create("Handlebar", &cockpit.transform());
  bar.transform().SetLocalPosition({0.0f, 1.0f, 0.85f});
  // A script that turns the bar has to start from this pitch, or the bar would jump at the first
  // input.
  bar.transform().SetLocalRotation(engine::Quaternion::Euler(-24.609f, 0.0f, 0.0f));
  auto& mesh = bar.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.9f, 0.06f, 0.06f});
  mesh.sharedMaterial = engine::Material::Create("Handlebar", {0.15f, 0.15f, 0.15f, 1.0f});
}

// The footrests' markers: the right one starts lit, as the bike starts in forward gear.
void BuildPedalMarker(engine::GameObject& root, const char* name, float x, engine::Color color) {
  // The name comes from a shared constant, which lets other code find the marker by it, since the
  // sheet holds no reference to it.
  auto& pedal = engine::GameObject::Create(name, &root.transform());
  pedal.transform().SetLocalPosition({x, 0.55f, 0.2f});
  auto& mesh = pedal.AddComponent<engine::MeshRenderer>();
  mesh.localBounds = engine::Bounds({0.0f, 0.0f, 0.0f}, {0.2f, 0.05f, 0.35f});
  mesh.sharedMaterial = engine::Material::Create(name, color);
}

// The sign of x chooses the name, negative for left. The puffs are set off by a script: they
// neither start by themselves nor loop, and one run emits for half a second.
void BuildTyreSmoke(engine::GameObject& root, SetReferenceCarGameObject& sheet, float x) {
  auto& smoke =
      engine::GameObject::Create(x < 0.0f ? "TyreSmokeLeft" : "TyreSmokeRight", &root.transform());
  smoke.transform().SetLocalPosition({x, 0.1f, -0.75f});
  auto& particles = smoke.AddComponent<engine::ParticleSystem>();
  particles.playOnAwake = false;
  particles.looping = false;
  particles.duration = 0.5f;
  particles.startLifetime = 0.8f;
  // The quad bike adds the left one first, so index 0 is left and 1 is right.
  sheet.tireEffectOnBreak.emplace_back(&particles);
}

}  // namespace

// Nothing is created until the template is built, and each build makes a new vehicle. The lambda's
// return type has to be written out: deduced, it would be a GameObject by value and not a
// reference to the one in the scene. The body runs from 0.95 - 0.45 = 0.5 to 1.4 m above the
// ground.
engine::Template CarTemplate() {
  return {"Car", []() -> engine::GameObject& {
            return BuildVehicle({.name = "Car",
                                 .mass = 1200.0f,
                                 .bodyCenter = {0.0f, 0.95f, 0.0f},
                                 .bodySize = {1.8f, 0.9f, 4.2f},
                                 .wheelMount = {0.8f, 0.55f, 1.35f},
                                 .wheelRadius = 0.35f,
                                 .color = {0.8f, 0.1f, 0.1f, 1.0f}});
          }};
}

// Higher and heavier than the car, with its hull from 0.55 to 1.75 m. `MainLevelVehicle` does not
// choose it for any level.
engine::Template JeepTemplate() {
  return {"Jeep", []() -> engine::GameObject& {
            return BuildVehicle({.name = "Jeep",
                                 .mass = 1500.0f,
                                 .bodyCenter = {0.0f, 1.15f, 0.0f},
                                 .bodySize = {1.9f, 1.2f, 4.0f},
                                 .wheelMount = {0.85f, 0.65f, 1.3f},
                                 .wheelRadius = 0.42f,
                                 .color = {0.4f, 0.45f, 0.3f, 1.0f}});
          }};
}

engine::Template ZooCarTemplate() {
  return {"ZooCar", []() -> engine::GameObject& {
            // This is the plain car with seats filled, so changes to the car reach it too. The
            // root object is still named "Car"; only the template is called "ZooCar".
            auto& root = CarTemplate().Build();
            SeatVisitors(root, *root.GetComponent<SetReferenceCarGameObject>());
            return root;
          }};
}

engine::Template ForkLiftTemplate() {
  return {"ForkLift", []() -> engine::GameObject& {
            auto& root = BuildVehicle({.name = "ForkLift",
                                       .mass = 1800.0f,
                                       .bodyCenter = {0.0f, 0.95f, 0.0f},
                                       .bodySize = {1.4f, 1.0f, 2.6f},
                                       .wheelMount = {0.6f, 0.45f, 0.9f},
                                       .wheelRadius = 0.3f,
                                       .color = {0.95f, 0.7f, 0.1f, 1.0f}});
            // The sheet can be dereferenced without a test because the common builder adds one to
            // each vehicle.
            auto& sheet = *root.GetComponent<SetReferenceCarGameObject>();
            sheet.is_ForkLift = true;
            BuildFork(root, sheet);
            engine::Transform* cockpit = root.transform().Find("Cockpit");
            // Without a cockpit the vehicle is still returned with its fork, just without the two
            // buttons.
            if (!cockpit) return root;
            BuildForkButton(cockpit->gameObject(), "ForkUpBTN", -0.15f,
                            ForkLiftUpDown::ButtonType::Up, {0.1f, 0.7f, 0.2f, 1.0f});
            BuildForkButton(cockpit->gameObject(), "ForkDownBTN", -0.3f,
                            ForkLiftUpDown::ButtonType::Down, {0.1f, 0.3f, 0.8f, 1.0f});
            return root;
          }};
}

engine::Template AmbulanceTemplate() {
  return {"Ambulance", []() -> engine::GameObject& {
            auto& root = BuildVehicle({.name = "Ambulance",
                                       .mass = 2200.0f,
                                       .bodyCenter = {0.0f, 1.35f, 0.0f},
                                       .bodySize = {2.0f, 1.7f, 5.0f},
                                       .wheelMount = {0.85f, 0.6f, 1.7f},
                                       .wheelRadius = 0.42f,
                                       .color = {0.95f, 0.95f, 0.95f, 1.0f}});
            // The cabin's doors and seats are fixed numbers made for the shape above, so the two
            // have to be changed together.
            BuildAmbulanceCabin(root, *root.GetComponent<SetReferenceCarGameObject>());
            return root;
          }};
}

engine::Template PoliceCarTemplate() {
  return {"PoliceCar", []() -> engine::GameObject& {
            auto& root = BuildVehicle({.name = "PoliceCar",
                                       .mass = 1250.0f,
                                       .bodyCenter = {0.0f, 0.95f, 0.0f},
                                       .bodySize = {1.8f, 0.9f, 4.4f},
                                       .wheelMount = {0.8f, 0.55f, 1.4f},
                                       .wheelRadius = 0.35f,
                                       .color = {0.9f, 0.9f, 0.95f, 1.0f}});
            auto& sheet = *root.GetComponent<SetReferenceCarGameObject>();
            sheet.isPoliceCar = true;
            // The roof is the body's top: 0.95 + 0.9 / 2 = 1.4.
            BuildSirenLights(root, sheet, 1.4f);
            return root;
          }};
}

engine::Template FireTruckTemplate() {
  return {"FireTruck", []() -> engine::GameObject& {
            auto& root = BuildVehicle({.name = "FireTruck",
                                       .mass = 2400.0f,
                                       .bodyCenter = {0.0f, 1.2f, 0.0f},
                                       .bodySize = {2.2f, 1.4f, 5.4f},
                                       .wheelMount = {0.95f, 0.55f, 1.8f},
                                       .wheelRadius = 0.45f,
                                       .color = {0.85f, 0.1f, 0.05f, 1.0f}});
            auto& sheet = *root.GetComponent<SetReferenceCarGameObject>();
            sheet.is_FireTruck = true;
            // Here the body's top is 1.2 + 1.4 / 2 = 1.9. The truck shares the police car's siren,
            // but its own flag on the sheet tells the two apart.
            BuildSirenLights(root, sheet, 1.9f);
            BuildWaterCannon(root, sheet);
            return root;
          }};
}

engine::Template QuadBikeTemplate() {
  return {"QuadBike", []() -> engine::GameObject& {
            auto& root = BuildVehicle({.name = "QuadBike",
                                       .mass = 1200.0f,
                                       .bodyCenter = {0.0f, 0.8f, 0.0f},
                                       .bodySize = {1.4f, 0.6f, 2.4f},
                                       .wheelMount = {0.7f, 0.4f, 1.0f},
                                       .wheelRadius = 0.35f,
                                       .color = {0.2f, 0.5f, 0.15f, 1.0f}});
            auto& sheet = *root.GetComponent<SetReferenceCarGameObject>();
            sheet.is_QuardBikeActivity = true;
            // The colours show the gear at the start: red for the right marker, which is lit, and
            // white for the left.
            BuildPedalMarker(root, kQuadBikeRightPress, 0.5f, {0.9f, 0.1f, 0.1f, 1.0f});
            BuildPedalMarker(root, kQuadBikeLeftPress, -0.5f, {0.95f, 0.95f, 0.95f, 1.0f});
            BuildTyreSmoke(root, sheet, -0.55f);
            BuildTyreSmoke(root, sheet, 0.55f);
            // The cockpit made by the common builder already has the push button and guide path;
            // the handlebar joins them.
            if (engine::Transform* cockpit = root.transform().Find("Cockpit"))
              BuildHandlebar(cockpit->gameObject());
            return root;
          }};
}

// Paints for the jeep, made anew on each call, so a caller that wants to reuse them should keep
// the list. The olive one has the colour the jeep's hull is built with.
std::vector<std::shared_ptr<engine::Material>> JeepMaterials() {
  return {engine::Material::Create("JeepSand", {0.76f, 0.67f, 0.48f, 1.0f}),
          engine::Material::Create("JeepOlive", {0.4f, 0.45f, 0.3f, 1.0f}),
          engine::Material::Create("JeepRed", {0.7f, 0.15f, 0.1f, 1.0f})};
}

// The first match wins, and a level without a vehicle of its own, including a number outside the
// range, gets the plain car. Only the template is returned; the caller builds it.
engine::Template MainLevelVehicle(int level) {
  if (level == kZooLevel) return ZooCarTemplate();
  if (level == kForkLiftLevel) return ForkLiftTemplate();
  if (level == kAmbulanceLevel) return AmbulanceTemplate();
  if (level == kFireTruckLevel) return FireTruckTemplate();
  if (level == kPoliceCarLevel) return PoliceCarTemplate();
  if (level == kQuadBikeLevel) return QuadBikeTemplate();
  return CarTemplate();
}

}  // namespace content
