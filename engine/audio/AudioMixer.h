#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixerGroup;
class AudioMixerSnapshot;

enum class AudioMixerUpdateMode { Normal, UnscaledTime };

// A mixer asset: groups that sources send to, snapshots, and the blend of snapshots in force.
// A transition moves the blend linearly from where it stands to the requested weights over its
// time, on game time (or real time with UnscaledTime). The first snapshot added starts in force.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A request as the caller made it, weights unnormalised.
  struct Transition {
    std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots;
    std::vector<float> weights;
    float timeToReach = 0.0f;
  };

  // Comes with a group named "Master".
  static std::shared_ptr<AudioMixer> Create(std::string name);

  const std::string& name() const { return name_; }
  AudioMixerUpdateMode updateMode = AudioMixerUpdateMode::Normal;

  std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(const std::string& name) const;
  const std::vector<std::shared_ptr<AudioMixerSnapshot>>& snapshots() const { return snapshots_; }
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Weights are relative; the blend uses them normalised. Snapshots of another mixer, negative
  // weights and a length mismatch are warned about and left out; a request with no weight left
  // changes nothing (it is still recorded).
  void TransitionToSnapshots(const std::vector<std::shared_ptr<AudioMixerSnapshot>>& snapshots,
                             const std::vector<float>& weights, float timeToReach);

  // The share of a snapshot in the blend right now, 0..1; 0 for a snapshot of another mixer.
  float SnapshotWeight(const AudioMixerSnapshot& snapshot) const;
  bool transitioning() const { return Progress() < 1.0f; }

  // The latest requests, oldest first (at most kHistory of them), and how many were ever made.
  const std::deque<Transition>& transitions() const { return history_; }
  uint64_t transitionCount() const { return transitionCount_; }
  static constexpr size_t kHistory = 64;

  // Exposed parameters: a value set here wins; otherwise the blend of the snapshots that define
  // the parameter. False when neither exists.
  void SetFloat(const std::string& parameter, float value) { overrides_[parameter] = value; }
  bool ClearFloat(const std::string& parameter) { return overrides_.erase(parameter) > 0; }
  bool GetFloat(const std::string& parameter, float& value) const;

 private:
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}
  double Now() const;
  float Progress() const;
  float WeightAt(size_t index) const;
  int IndexOf(const AudioMixerSnapshot* snapshot) const;

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<float> from_;
  std::vector<float> to_;
  double startedAt_ = 0.0;
  float duration_ = 0.0f;
  std::deque<Transition> history_;
  uint64_t transitionCount_ = 0;
  std::map<std::string, float> overrides_;
};

}  // namespace engine
