#include "engine/camera.h"

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace engine {

namespace {
std::uint64_t gActivationCounter = 0;

Ease EaseFromName(const std::string& name) {
  if (name == "Linear" || name == "Cut") return Ease::Linear;
  if (name == "EaseOut") return Ease::OutQuad;
  if (name == "EaseIn") return Ease::InQuad;
  return Ease::InOutQuad;
}
}  // namespace

void VirtualCamera::OnEnable() { activationOrder_ = ++gActivationCounter; }

VirtualCamera* CameraDirector::ChooseLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : scene()->FindObjectsOfType<VirtualCamera>()) {
    if (!v->isActiveAndEnabled()) continue;
    // Highest priority wins; among equals the one switched on last.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
      best = v;
  }
  return best;
}

float CameraDirector::BlendFor(const std::string& from, const std::string& to, Ease& ease) const {
  for (const auto& b : customBlends) {
    bool fromOk = b.from == "*" || b.from == from;
    bool toOk = b.to == "*" || b.to == to;
    if (fromOk && toOk) {
      ease = b.ease;
      return b.time;
    }
  }
  ease = defaultBlend.ease;
  return defaultBlend.time;
}

void CameraDirector::LateUpdate() {
  VirtualCamera* next = ChooseLive();
  Transform* self = transform();
  Camera* cam = gameObject()->GetComponent<Camera>();
  if (!next) return;
  if (next != live_.Get()) {
    VirtualCamera* prev = live_.Get();
    blendFromPos_ = self->Position();
    blendFromRot_ = self->Rotation();
    blendFromFov_ = cam ? cam->fieldOfView : next->fieldOfView;
    blendTime_ = prev ? BlendFor(prev->gameObject()->name, next->gameObject()->name, blendEase_) : 0.0f;
    blendElapsed_ = 0;
    live_.Reset(next);
  }
  Transform* target = next->transform();
  float k = 1.0f;
  if (blendTime_ > 0 && blendElapsed_ < blendTime_) {
    const Time& t = scene()->time;
    blendElapsed_ += ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
    k = Evaluate(blendEase_, blendElapsed_ / blendTime_);
  }
  self->SetPosition(Vec3::Lerp(blendFromPos_, target->Position(), k));
  self->SetRotation(Quat::Slerp(blendFromRot_, target->Rotation(), k));
  if (cam) cam->fieldOfView = Lerp(blendFromFov_, next->fieldOfView, k);
}

bool CameraDirector::LoadBlends(const std::string& jsonText) {
  auto j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto readBlend = [](const nlohmann::json& b, CameraBlend& out) {
    out.from = b.value("from", std::string("*"));
    out.to = b.value("to", std::string("*"));
    out.time = b.value("time", 1.0f);
    out.ease = EaseFromName(b.value("style", std::string("EaseInOut")));
  };
  if (j.contains("default") && j["default"].is_object()) readBlend(j["default"], defaultBlend);
  customBlends.clear();
  if (j.contains("blends") && j["blends"].is_array())
    for (const auto& b : j["blends"]) {
      if (!b.is_object()) continue;
      CameraBlend cb;
      readBlend(b, cb);
      customBlends.push_back(cb);
    }
  return true;
}

}  // namespace engine
