#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace CorvaneAssets::Firebase {

// The persistent analytics and remote-configuration service. Events logged before the SDK is
// ready are queued and sent in order once it is; remote values are read through the SDK's
// handle, which exists once the defaults have been handed over.
//
// The SDK's completions run on its worker thread, so everything they share with the main thread
// lives in one shared state: the event queue and `Initialized` under one lock, the other flags
// and handles published atomically.
class FirebaseManager : public engine::Behaviour {
 public:
  // One row of the editor's remote-configuration default table.
  struct DefaultValue {
    enum class ValueType { String = 0, Bool = 1, Long = 2, Double = 3 };

    std::string Key;
    std::string Value;
    ValueType Type = ValueType::String;
  };

  static inline engine::Ref<FirebaseManager> Main;

  // The editor's default table, in editor order; set by the scene before the object wakes.
  std::vector<DefaultValue> _defaultValues;

  FirebaseManager();
  ~FirebaseManager() override;

  // The analytics app-instance identifier; empty until the SDK has returned it.
  std::string Firebase_Instance_ID() const;
  // The SDK is ready and the queued events have been sent.
  bool Initialized() const;
  // The fetched remote values have been activated in this run.
  bool dataLoaded() const;
  // Events waiting for the SDK to become ready.
  std::size_t OfflineEventCount() const;

  void LogEvent(const std::string& eventName);
  void LogEvent(const std::string& eventName, const engine::Object* sender);
  void SetScreen(const std::string& screenName, const engine::Object* sender);

  std::string GetString(const std::string& key) const;
  bool GetBool(const std::string& key) const;
  int64_t GetLong(const std::string& key) const;
  double GetDouble(const std::string& key) const;
  std::vector<std::string> GetStrings(const std::string& key) const;
  std::vector<bool> GetBools(const std::string& key) const;
  std::vector<int64_t> GetLongs(const std::string& key) const;
  std::vector<double> GetDoubles(const std::string& key) const;

  bool TryGetString(const std::string& key, std::string& value) const;
  bool TryGetBool(const std::string& key, bool& value) const;
  bool TryGetLong(const std::string& key, int64_t& value) const;
  bool TryGetDouble(const std::string& key, double& value) const;
  bool TryGetStrings(const std::string& key, std::vector<std::string>& value) const;
  bool TryGetBools(const std::string& key, std::vector<bool>& value) const;
  bool TryGetLongs(const std::string& key, std::vector<int64_t>& value) const;
  bool TryGetDoubles(const std::string& key, std::vector<double>& value) const;

  void Awake() override;
  void OnDestroy() override;

  struct State;

 private:
  void Send(const std::string& eventName);
  template <class T, class Read>
  bool TryGet(const std::string& key, T& value, Read read) const;

  std::shared_ptr<State> _state;
};

}  // namespace CorvaneAssets::Firebase
