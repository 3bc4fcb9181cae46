/*
 * Gives one pop-up event button its icon, name and rocking motion, and turns a tap into the event
 * panel. Ini must run before the first tap, because it stores the kind that EventBtnOnclick passes
 * on.
 */
#include "progression/random_event_btn.h"

#include "core/audio_manager.h"
#include "core/data_manager.h"
#include "engine/scene.h"

void RandomEventBtn::Ini(RandomEventType eventType) {
  randomEventType = eventType;
  if (RandomEvent* events = Singleton<RandomEvent>::InstanceIfExists()) {
    const auto index = static_cast<std::size_t>(eventType);
    if (eventImg && index < events->eventIcons.size()) eventImg->sprite = events->eventIcons[index];
  }
  if (nameText) {
    const auto& names = RandomEvent::nameTermName();
    auto it = names.find(eventType);
    nameText->termKey = it == names.end() ? std::string() : it->second;
  }
  // The name stays level and readable; only the plate rocks.
  engine::Transform* t = swingTrans ? swingTrans : transform();
  // Ini may run again on the same button; an earlier endless swing would otherwise keep turning
  // the same transform.
  swingTween_.Kill();
  // Calmer motion: the button stands upright instead of rocking.
  if (DataManager::isReduceMotion) {
    t->SetLocalEulerAngles({0, 0, 0});
    return;
  }
  t->SetLocalEulerAngles({0, 0, -20});
  // One pass from -20 to 20 degrees takes 1 s, so a full swing there and back takes 2 s.
  swingTween_ = scene()
                    ->tweens.LocalSpinZ(t, -20, 20, 1.0f)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .SetUpdate(true)
                    .SetDecoration();
}

void RandomEventBtn::EventBtnOnclick() {
  AudioManager::PlayClickSound();
  if (RandomEvent* events = Singleton<RandomEvent>::InstanceIfExists()) events->ShowEventPanel(randomEventType);
  // A button serves one tap. It goes last, after its kind has been handed to the panel.
  scene()->Destroy(gameObject());
}
