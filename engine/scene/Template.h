#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

// A template object (a vehicle, a passenger, a level part): a builder that makes a fresh copy.
class Template {
 public:
  using Builder = std::function<GameObject&()>;

  Template() = default;
  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return !builder_; }
  explicit operator bool() const { return !empty(); }
  GameObject& Build() const { return builder_(); }

 private:
  std::string name_;
  Builder builder_;
};

}  // namespace engine
