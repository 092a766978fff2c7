// The week end and the new week: what is stopped, stored, judged and set up again. (stub until built)
#include "economy/week.h"

namespace zf {

void weekEnd(Game&) {}
void newWeek(Game&) {}
void setUpWeek(Game&) {}
void saveStorePictures(Game&) {}
void erasePiece(Game&, int) {}

}  // namespace zf
