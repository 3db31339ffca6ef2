#pragma once

#include <memory>
#include <string>

namespace Mirthwood::Essentials::TagSystem {

// A named tag asset, shared by every object that carries it.
class Tag {
 public:
  std::string TagName;

  void Initialize(const std::string& tagName);
  const std::string& name() const { return name_; }

  static std::shared_ptr<Tag> Create(const std::string& tagName);

 private:
  std::string name_;
};

}  // namespace Mirthwood::Essentials::TagSystem
