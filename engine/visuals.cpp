/*
 * Play only stamps the unscaled clock; isPlaying works out the rest when asked.
 */
#include "engine/visuals.h"

#include "engine/scene.h"

namespace engine {

void ParticleEffect::Play() { playedAt_ = scene()->time.unscaledTime; }

bool ParticleEffect::isPlaying() const {
  return isActiveAndEnabled() && scene()->time.unscaledTime - playedAt_ < duration;
}

}  // namespace engine
