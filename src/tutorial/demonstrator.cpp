// The tutorial's demonstrations: two computer players, silent until a lesson asks for them.
#include "tutorial/demonstrator.h"

namespace zf {

Demonstrator::Demonstrator()
    : company1_(1, ComputerLevel::kNormal), company2_(2, ComputerLevel::kNormal) {
  // A demonstration takes a good look before each thing it does, for the pupil to follow.
  company1_.setSlow(true);
  company2_.setSlow(true);
  stop();
}

void Demonstrator::watch(const Game& game) {
  company1_.watch(game);
  company2_.watch(game);
}

void Demonstrator::show(bool bothCompanies) {
  showing_ = true;
  company1_.setActive(true);
  company2_.setActive(bothCompanies);
}

void Demonstrator::stop() {
  showing_ = false;
  company1_.setActive(false);
  company2_.setActive(false);
}

void Demonstrator::keysBefore(std::uint64_t poll, std::vector<Keystroke>& out) {
  // Both are asked for every poll, showing or not (an idle one types nothing), so each sees
  // the game go by as the host's other sources do.
  company1_.keysBefore(poll, out);
  company2_.keysBefore(poll, out);
}

}  // namespace zf
