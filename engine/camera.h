// Cameras: the main camera, virtual cameras with a priority (live while their
// object is active), and a camera director on the main camera that blends to the
// live virtual camera with named blend settings.
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 40.0f;
  bool isMain = true;
};

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 40.0f;
  void OnEnable() override;
  std::uint64_t activationOrder() const { return activationOrder_; }

 private:
  std::uint64_t activationOrder_ = 0;
};

// For a switch the most specific entry applies: from -> to, then * -> to, then from -> *.
struct CameraBlend {
  std::string from;  // virtual camera object name, or "*" for any
  std::string to;
  float time = 1.0f;
  Ease ease = Ease::InOutQuad;
};

class CameraDirector : public Component {
 public:
  std::vector<CameraBlend> customBlends;
  CameraBlend defaultBlend{"*", "*", 1.0f, Ease::InOutQuad};
  bool ignoreTimeScale = false;
  // Every switch is a cut (the player's calmer motion): shots keep their hold, not their flight.
  bool cutEveryBlend = false;

  void LateUpdate() override;
  VirtualCamera* liveCamera() const { return live_.Get(); }
  bool isBlending() const { return blendTime_ > 0 && blendElapsed_ < blendTime_; }
  // Reads blend settings from JSON text: {"default": {...}, "blends": [{"from","to","time","style"}]}.
  // "*" (or "**ANY CAMERA**") matches any camera; style "Cut" switches at once.
  // False, with the settings unchanged, when the text is not a JSON object.
  bool LoadBlends(const std::string& jsonText);

 private:
  VirtualCamera* ChooseLive() const;
  float BlendFor(const std::string& from, const std::string& to, Ease& ease) const;
  WeakRef<VirtualCamera> live_;
  Vec3 blendFromPos_;
  Quat blendFromRot_;
  float blendFromFov_ = 40;
  float blendTime_ = 0, blendElapsed_ = 0;
  Ease blendEase_ = Ease::InOutQuad;
  // The last turn worked out: a camera resting on a still shot asks for the same one
  // every frame.
  struct Turn {
    Quat from, to, result;
    float k = -1;
  } turn_;
};

}  // namespace engine
