// The speaker queue (to be built in full).
#include "platform/sound.h"

namespace zf {

void Speaker::playMusic(std::string_view) {}
void Speaker::soundTone(int, float) {}
int Speaker::queued() { return 0; }
PitTicks Speaker::endOfQueue() { return host_.now(); }
void Speaker::queue(int, std::uint32_t) {}

}  // namespace zf
