/*
 * Each LateUpdate picks the live virtual camera and moves the director's own transform, and the
 * Camera beside it if there is one, toward that camera's pose. When the choice changes, the
 * present pose is kept as the blend's start and BlendFor supplies its length and ease. Those
 * settings come from LoadBlends, which turns JSON into the entries BlendFor searches.
 */
#include "engine/camera.h"

#include <nlohmann/json.hpp>

#include "engine/scene.h"

namespace engine {

namespace {
// Raised before it is handed out, so the first enabled camera gets 1 and 0 means never enabled.
std::uint64_t gActivationCounter = 0;
// The name blend settings may use for "any camera", besides "*".
const char* const kAnyCameraName = "**ANY CAMERA**";

// "Cut" needs no curve of its own because readBlend sets its time to 0. Unknown names get
// InOutQuad.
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
  scene()->ForEachObjectOfType<VirtualCamera>([&best](VirtualCamera* v) {
    if (!v->isActiveAndEnabled()) return;
    // Highest priority wins; among equals the one switched on last.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
      best = v;
  });
  return best;
}

// One pass keeps the first entry found for each rank, so list order matters only within a rank.
// For A to B, an entry * -> B of 2 s beats A -> * of 0.5 s wherever they stand. An entry with "*"
// on both sides gets no rank; defaultBlend plays that part.
float CameraDirector::BlendFor(const std::string& from, const std::string& to, Ease& ease) const {
  // The most specific entry wins: from -> to, then any -> to, then from -> any, then the default.
  const CameraBlend* found[3] = {nullptr, nullptr, nullptr};
  for (const auto& b : customBlends) {
    bool anyFrom = b.from == "*", anyTo = b.to == "*";
    int rank = -1;
    if (!anyFrom && !anyTo && b.from == from && b.to == to)
      rank = 0;
    else if (anyFrom && !anyTo && b.to == to)
      rank = 1;
    else if (!anyFrom && anyTo && b.from == from)
      rank = 2;
    if (rank >= 0 && !found[rank]) found[rank] = &b;
  }
  for (const CameraBlend* b : found)
    if (b) {
      ease = b->ease;
      return b->time;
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
    // The start is where the view is now, not where the previous camera stands, so a switch in the
    // middle of a blend goes on without a jump.
    blendFromPos_ = self->Position();
    blendFromRot_ = self->Rotation();
    blendFromFov_ = cam ? cam->fieldOfView : next->fieldOfView;
    // With no previous camera there is nothing to blend from: the time is 0, k stays 1 and the
    // view lands on the target at once.
    blendTime_ =
        prev && !cutEveryBlend ? BlendFor(prev->gameObject()->name, next->gameObject()->name, blendEase_) : 0.0f;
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
  const Quat to = target->Rotation();
  // Slerp runs again only when one of its inputs changed. turn_.k starts at -1, unlike the 1 of a
  // resting shot, so the first such frame does not reuse the empty result.
  if (!Same(k, turn_.k) || !Same(to, turn_.to) || !Same(blendFromRot_, turn_.from))
    turn_ = {blendFromRot_, to, Quat::Slerp(blendFromRot_, to, k), k};
  self->SetRotation(turn_.result);
  if (cam) cam->fieldOfView = Lerp(blendFromFov_, next->fieldOfView, k);
}

bool CameraDirector::LoadBlends(const std::string& jsonText) {
  // The last argument turns exceptions off; bad text comes back as a discarded value.
  auto j = nlohmann::json::parse(jsonText, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto text = [](const nlohmann::json& b, const char* key, const std::string& fallback) {
    auto it = b.find(key);
    if (it == b.end() || !it->is_string()) return fallback;
    std::string s = it->get<std::string>();
    return s == kAnyCameraName ? std::string("*") : s;
  };
  auto readBlend = [&text](const nlohmann::json& b, CameraBlend& out) {
    out.from = text(b, "from", "*");
    out.to = text(b, "to", "*");
    auto time = b.find("time");
    out.time = time != b.end() && time->is_number() ? time->get<float>() : 1.0f;
    std::string style = text(b, "style", "EaseInOut");
    out.ease = EaseFromName(style);
    if (style == "Cut") out.time = 0;  // a cut switches at once
  };
  // A missing "default" leaves the earlier one in force, while the custom list is emptied on each
  // successful parse.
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
