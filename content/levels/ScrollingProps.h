#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}  // namespace engine

// Level props whose texture moves (tex_offset01), as the editor's prefabs would be.
namespace content::blocks {

// A solid conveyor belt: its belt steps along in a stepped scroll.
engine::GameObject& Conveyor(const std::string& name, engine::Vector3 center, engine::Vector3 size);

// A river: water the vehicle fails in, its surface scrolling downstream in steps.
engine::GameObject& River(const std::string& name, engine::Vector3 center, engine::Vector3 size);

// Direction-arrow signs on the scenery layer, one shared material whose two frames flip; the
// lower block of the sheet when `upperBlock` is false.
engine::GameObject& ArrowSigns(const std::string& name, const std::vector<engine::Vector3>& at,
                               bool upperBlock);

}  // namespace content::blocks
