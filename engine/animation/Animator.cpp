/*
 * Stores named, typed parameters and logs the calls made on them, without computing any animation.
 * Names are hashed to ids and every lookup goes by id, so the name and id overloads reach the same
 * parameter. Each setter passes through Accept, which finds the parameter, checks its type, logs
 * the call and returns the slot to write, or null. Getters skip that path and leave no trace in
 * the log. Parameters have to be declared with AddParameter before a set call can take effect.
 */
#include "engine/animation/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// Used for warning texts only. The switch has no default, so a compiler can point out an
// enumerator added without a name here; the final return covers values outside the enum.
const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "Float";
    case AnimatorParameterType::Int:
      return "Int";
    case AnimatorParameterType::Bool:
      return "Bool";
    case AnimatorParameterType::Trigger:
      return "Trigger";
  }
  return "?";
}

}  // namespace

int32_t Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs and platforms, so content may store the ids.
  uint32_t hash = 2166136261u;
  for (char c : name) {
    // The cast makes bytes from 0x80 up hash alike whether plain char is signed or not. The
    // arithmetic is unsigned, so overflow wraps by definition, and the final cast means an id may
    // be negative.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type) {
  const int32_t id = StringToHash(name);
  // A repeated declaration with the same type is silent; one with another type warns. Both leave
  // the stored type and value as they were.
  if (const Parameter* existing = Find(id)) {
    if (existing->type != type)
      Debug::LogWarning("Animator on '" + gameObject().name() + "': parameter '" + name +
                            "' is already declared as " + TypeName(existing->type),
                        this);
    return;
  }
  Parameter p;
  p.name = name;
  p.id = id;
  p.type = type;
  parameters_.push_back(std::move(p));
}

bool Animator::HasParameter(const std::string& name) const {
  return Find(StringToHash(name)) != nullptr;
}
bool Animator::HasParameter(int32_t id) const {
  return Find(id) != nullptr;
}

// A linear search. The pointer aims into parameters_, so it must be used before another
// AddParameter, which may move the elements.
Animator::Parameter* Animator::Find(int32_t id) {
  auto it = std::find_if(parameters_.begin(), parameters_.end(),
                         [id](const Parameter& p) { return p.id == id; });
  return it == parameters_.end() ? nullptr : &*it;
}

const Animator::Parameter* Animator::Find(int32_t id) const {
  // Casting const away is sound here because the other overload only searches and changes nothing.
  return const_cast<Animator*>(this)->Find(id);
}

// The gate for all setters. With "Run" declared as a Bool, SetFloat("Run", 2) is logged with value
// 2 and applied false, warns that it is a Bool, not a Float, and returns null, so the setter
// writes nothing.
Animator::Parameter* Animator::Accept(AnimatorCall::Kind kind, int32_t id, const std::string& name,
                                      float value, AnimatorParameterType wanted) {
  Parameter* p = Find(id);
  // An unknown parameter addressed by id has no name to show, so the warning prints the id, as in
  // "#42".
  const std::string label = p ? p->name : (name.empty() ? "#" + std::to_string(id) : name);
  if (!p) {
    Record(kind, name, id, value, false);
    WarnOnce(id,
             "Animator on '" + gameObject().name() + "': parameter '" + label + "' does not exist");
    return nullptr;
  }
  if (p->type != wanted) {
    // Logs the declared name rather than the argument, which is empty when the caller used an id.
    Record(kind, p->name, id, value, false);
    WarnOnce(id, "Animator on '" + gameObject().name() + "': parameter '" + label + "' is a " +
                     TypeName(p->type) + ", not a " + TypeName(wanted));
    return nullptr;
  }
  Record(kind, p->name, id, value, true);
  return p;
}

// Entries pile up until ClearCalls, each stamped with the frame it was made in.
void Animator::Record(AnimatorCall::Kind kind, const std::string& name, int32_t id, float value,
                      bool applied) {
  calls_.push_back({kind, name, id, value, applied, Time::frameCount()});
}

void Animator::WarnOnce(int32_t id, const std::string& text) {
  // insert reports false in second when the id was already present. One id gets one warning in
  // total, even if it is first missing and later of the wrong type.
  if (!warned_.insert(id).second) return;
  Debug::LogWarning(text, this);
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetFloat, StringToHash(name), name, value,
                            AnimatorParameterType::Float))
    p->floatValue = value;
}
void Animator::SetFloat(int32_t id, float value) {
  if (Parameter* p =
          Accept(AnimatorCall::Kind::SetFloat, id, "", value, AnimatorParameterType::Float))
    p->floatValue = value;
}

// Only the log holds the value as a float, which is exact up to 16777216; intValue keeps the full
// integer.
void Animator::SetInteger(const std::string& name, int32_t value) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetInteger, StringToHash(name), name,
                            static_cast<float>(value), AnimatorParameterType::Int))
    p->intValue = value;
}
void Animator::SetInteger(int32_t id, int32_t value) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetInteger, id, "", static_cast<float>(value),
                            AnimatorParameterType::Int))
    p->intValue = value;
}

void Animator::SetBool(const std::string& name, bool value) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetBool, StringToHash(name), name,
                            value ? 1.f : 0.f, AnimatorParameterType::Bool))
    p->boolValue = value;
}
void Animator::SetBool(int32_t id, bool value) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetBool, id, "", value ? 1.f : 0.f,
                            AnimatorParameterType::Bool))
    p->boolValue = value;
}

// A trigger shares boolValue with the Bool type. Nothing in this class consumes it, so it stays
// pending until ResetTrigger.
void Animator::SetTrigger(const std::string& name) {
  if (Parameter* p = Accept(AnimatorCall::Kind::SetTrigger, StringToHash(name), name, 1.f,
                            AnimatorParameterType::Trigger))
    p->boolValue = true;
}
void Animator::SetTrigger(int32_t id) {
  if (Parameter* p =
          Accept(AnimatorCall::Kind::SetTrigger, id, "", 1.f, AnimatorParameterType::Trigger))
    p->boolValue = true;
}

// Resetting a trigger that is not pending is still accepted and logged as applied.
void Animator::ResetTrigger(const std::string& name) {
  if (Parameter* p = Accept(AnimatorCall::Kind::ResetTrigger, StringToHash(name), name, 0.f,
                            AnimatorParameterType::Trigger))
    p->boolValue = false;
}
void Animator::ResetTrigger(int32_t id) {
  if (Parameter* p =
          Accept(AnimatorCall::Kind::ResetTrigger, id, "", 0.f, AnimatorParameterType::Trigger))
    p->boolValue = false;
}

float Animator::GetFloat(const std::string& name) const {
  return GetFloat(StringToHash(name));
}
float Animator::GetFloat(int32_t id) const {
  const Parameter* p = Find(id);
  // The type test matters because each type has its own field: reading an Int here would give its
  // untouched floatValue.
  return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

int32_t Animator::GetInteger(const std::string& name) const {
  return GetInteger(StringToHash(name));
}
int32_t Animator::GetInteger(int32_t id) const {
  const Parameter* p = Find(id);
  return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

bool Animator::GetBool(const std::string& name) const {
  return GetBool(StringToHash(name));
}
bool Animator::GetBool(int32_t id) const {
  const Parameter* p = Find(id);
  if (!p) return false;
  const bool boolish =
      p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
  return boolish && p->boolValue;
}

// States are not declared, so any name is accepted and logged as applied. Playing the current
// state again adds another entry.
void Animator::Play(const std::string& stateName) {
  currentState_ = stateName;
  Record(AnimatorCall::Kind::Play, stateName, StringToHash(stateName), 0.0f, true);
}

}  // namespace engine
