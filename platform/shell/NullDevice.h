// NullDevice: a device without pixels for runs with no renderer, whose failures tests can script.
#pragma once

#include "platform/shell/ShellDevice.h"

class NullDevice final : public ShellDevice {
 public:
  // Failures to act out; counts are used up one call at a time.
  struct Faults {
    bool noDirect3D = false;
    bool noDisplayMode = false;
    int failedCreations = 0;   // creation attempts that fail first (3 or more: no device)
    int failedResets = 0;
    int failedBeginScenes = 0;
  };

  struct Counters {
    int creations = 0;  // attempts, failed ones included
    int resets = 0;     // attempts, failed ones included
    int defaultStates = 0;
    int beginScenes = 0;  // successful ones
    int presents = 0;     // presents that showed a frame
    int lostPresents = 0;
  };

  void SetFaults(const Faults& faults) { faults_ = faults; }
  // The next present reports the device lost; it stays lost until a reset succeeds.
  void LoseDevice() { lost_ = true; }
  bool IsLost() const { return lost_; }

  const Counters& Count() const { return counters_; }
  const PresentParameters& Parameters() const { return parameters_; }
  DeviceKind Kind() const { return kind_; }

  bool CreateDirect3D() override;
  bool GetDisplayMode(DisplayMode& out) override;
  bool CreateDevice(DeviceKind kind, compat::win32::Window& window, const PresentParameters& parameters) override;
  bool HasDevice() const override { return hasDevice_; }
  void SetDefaultRenderStates() override { ++counters_.defaultStates; }
  bool Reset(const PresentParameters& parameters) override;
  bool BeginScene() override;
  void EndScene() override {}
  PresentResult Present() override;
  void Release() override;

 private:
  Faults faults_;
  Counters counters_;
  PresentParameters parameters_;
  DeviceKind kind_ = DeviceKind::HardwareWithHardwareVertices;
  bool hasDirect3D_ = false;
  bool hasDevice_ = false;
  bool lost_ = false;
};
