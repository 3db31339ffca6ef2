#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// One call made on an animator, kept for tests in the order it came.
struct AnimatorCall {
  enum class Kind { SetFloat, SetInteger, SetBool, SetTrigger, ResetTrigger, Play };
  Kind kind = Kind::SetBool;
  std::string name;  // the parameter or state; empty for an id that names no parameter
  int32_t id = 0;
  float value = 0.0f;    // bools and triggers as 0 or 1
  bool applied = false;  // a declared parameter of the right type took the value
  int frame = 0;
};

// Plays the animation of a figure. There is no pose here: the animator holds the parameters
// the content declared and what was played, so the game's switches can be read back. A set call
// on a parameter that was never declared, or of another type, changes nothing and warns once per
// name.
class Animator : public Behaviour {
 public:
  struct Parameter {
    std::string name;
    int32_t id = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float floatValue = 0.0f;
    int32_t intValue = 0;
    bool boolValue = false;  // also a trigger's pending state
  };

  // The same name always gives the same id, across runs.
  static int32_t StringToHash(std::string_view name);

  // Declared by the content's builder; declaring a name again keeps the first declaration.
  void AddParameter(const std::string& name, AnimatorParameterType type);
  bool HasParameter(const std::string& name) const;
  bool HasParameter(int32_t id) const;
  const std::vector<Parameter>& parameters() const { return parameters_; }

  void SetFloat(const std::string& name, float value);
  void SetFloat(int32_t id, float value);
  void SetInteger(const std::string& name, int32_t value);
  void SetInteger(int32_t id, int32_t value);
  void SetBool(const std::string& name, bool value);
  void SetBool(int32_t id, bool value);
  void SetTrigger(const std::string& name);
  void SetTrigger(int32_t id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int32_t id);

  // Missing or mistyped parameters read as 0 / false, silently.
  float GetFloat(const std::string& name) const;
  float GetFloat(int32_t id) const;
  int32_t GetInteger(const std::string& name) const;
  int32_t GetInteger(int32_t id) const;
  // Also answers a trigger's pending state.
  bool GetBool(const std::string& name) const;
  bool GetBool(int32_t id) const;

  // Starts a state by name; only recorded, and kept as the current state.
  void Play(const std::string& stateName);
  const std::string& currentState() const { return currentState_; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  const std::vector<AnimatorCall>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  Parameter* Find(int32_t id);
  const Parameter* Find(int32_t id) const;
  // The parameter to write, or null after recording the refused call (and its one warning).
  Parameter* Accept(AnimatorCall::Kind kind, int32_t id, const std::string& name, float value,
                    AnimatorParameterType wanted);
  void Record(AnimatorCall::Kind kind, const std::string& name, int32_t id, float value,
              bool applied);
  // Keyed by id, so a parameter named in one call and hashed in the next warns once.
  void WarnOnce(int32_t id, const std::string& text);

  std::vector<Parameter> parameters_;
  std::vector<AnimatorCall> calls_;
  std::set<int32_t> warned_;
  std::string currentState_;
  float speed_ = 1.0f;
};

}  // namespace engine
